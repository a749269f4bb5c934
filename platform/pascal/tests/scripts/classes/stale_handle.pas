var L: TStrList;
begin
  L := TStrList.Create;
  L.Free;
  L.Add('x');
end.
// expect runtime error: [Runtime error] stale_handle.pas (5:5): EAccessViolation: Access violation: invalid object reference
