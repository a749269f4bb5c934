// if/else chains and case with values, ranges, lists and else.
procedure Kind(n: Integer);
begin
  case n of
    0: Writeln('zero');
    1, 2, 3: Writeln('small');
    4..9: Writeln('digit');
    10, 20..29, 100: Writeln('special');
  else
    Writeln('other');
  end;
end;
var i: Integer;
begin
  Kind(0); Kind(2); Kind(7); Kind(25); Kind(100); Kind(-1);
  i := 5;
  if i > 10 then Writeln('big') else if i > 3 then Writeln('medium') else Writeln('tiny');
end.
// expect: zero
// expect: small
// expect: digit
// expect: special
// expect: special
// expect: other
// expect: medium
