var L: TStrList;
begin
  L := nil;
  L.Add('x');
end.
// expect runtime error: [Runtime error] nil_object.pas (4:5): EAccessViolation: Access violation: invalid object reference
