var L: TStrList;
begin
  L := TStrList.Create;
  L.Missing := 1;
end.
// expect compile error: [Error] unknown_member.pas (4:5): Unknown identifier 'Missing'
