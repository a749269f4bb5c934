var P: ^Integer;
procedure Take;
var L: Integer;
begin
  L := 0;
  P := @L;
end;
begin
  Take;
end.
// expect compile error: [Error] local_address.pas (6:8): Only global variables can be pointed at
