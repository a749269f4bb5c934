// Static arrays with any bounds, multi-dimensional, copies by value.
var
  a: array[1..5] of Integer;
  g: array[0..2, -1..1] of Integer;
  b: array[1..5] of Integer;
  i, j, s: Integer;
begin
  for i := 1 to 5 do a[i] := i * i;
  b := a;
  b[1] := 100;
  Writeln(IntToStr(a[1]) + ' ' + IntToStr(b[1]) + ' ' + IntToStr(a[5]));
  for i := 0 to 2 do
    for j := -1 to 1 do g[i, j] := i * 10 + j;
  s := 0;
  for i := 0 to 2 do s := s + g[i][1];
  Writeln(IntToStr(s) + ' ' + IntToStr(g[2, -1]) + ' ' + IntToStr(Length(a)) + ' ' + IntToStr(Low(a)) + ' ' + IntToStr(High(a)));
end.
// expect: 1 100 25
// expect: 33 19 5 1 5
