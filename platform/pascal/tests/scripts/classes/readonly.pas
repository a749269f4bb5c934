var L: TStrList;
begin
  L := TStrList.Create;
  L.Count := 3;
end.
// expect compile error: [Error] readonly.pas (4:5): Cannot write a read-only property
