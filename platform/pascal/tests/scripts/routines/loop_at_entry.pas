// Routines whose code starts with a jump to the condition of a loop (no
// constants to load first): the loop's statements run on into the condition.
procedure Pad(var S: string; Width: Integer);
begin
  while Length(S) < Width do
    S := S + '.';
end;
procedure Reduce(var N: Integer; M: Integer);
begin
  while N > M do
    N := N - M;
end;
var k: Integer;
var t: string;
begin
  t := 'ab';
  Pad(t, 5);
  Writeln(t);
  k := 23;
  Reduce(k, 5);
  Writeln(IntToStr(k));
end.
// expect: ab...
// expect: 3
