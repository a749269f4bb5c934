begin
  raise EConvertError.Create('no luck');
end.
// expect runtime error: [Runtime error] unhandled_object.pas (2:3): EConvertError: no luck
