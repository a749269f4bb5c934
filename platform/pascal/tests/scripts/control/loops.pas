// for (bounds evaluated once), downto, while, repeat, break and continue.
var i, n, s: Integer;
begin
  n := 3;
  s := 0;
  for i := 1 to n do begin
    n := 10;
    s := s + i;
  end;
  Writeln(IntToStr(s));
  s := 0;
  for i := 5 downto 1 do s := s * 10 + i;
  Writeln(IntToStr(s));
  for i := 3 to 1 do Writeln('never');
  i := 0;
  while True do begin
    Inc(i);
    if i mod 2 = 0 then Continue;
    if i > 7 then Break;
    s := i;
  end;
  Writeln(IntToStr(s) + ' ' + IntToStr(i));
  i := 0;
  repeat
    Inc(i);
  until i >= 4;
  Writeln(IntToStr(i));
end.
// expect: 6
// expect: 54321
// expect: 7 9
// expect: 4
