// Deep recursion within the limits works; strings passed by var copy on write.
function Depth(n: Integer): Integer;
begin
  if n = 0 then Result := 0 else Result := Depth(n - 1) + 1;
end;
procedure Change(var s: string);
begin
  s[1] := 'X';
end;
var a, b: string;
begin
  Writeln(IntToStr(Depth(10000)));
  a := 'abc';
  b := a;
  Change(b);
  Writeln(a + ' ' + b);
end.
// expect: 10000
// expect: abc Xbc
