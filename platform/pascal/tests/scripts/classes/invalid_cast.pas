var o: TObject; L: TStrList;
begin
  o := TObject.Create;
  L := o as TStrList;
end.
// expect runtime error: [Runtime error] invalid_cast.pas (4:10): EInvalidCast: Invalid class typecast
