// Boolean operators, comparisons and short-circuit evaluation.
var calls: Integer;
function Touch(v: Boolean): Boolean;
begin
  Inc(calls);
  Result := v;
end;
begin
  calls := 0;
  if False and Touch(True) then Writeln('wrong');
  if True or Touch(True) then Writeln('or ok');
  Writeln(IntToStr(calls));
  if (1 < 2) and not (3 <= 2) then Writeln('cmp ok');
  if True xor False then Writeln('xor ok');
  if Ord(True) = 1 then Writeln('ord ok');
end.
// expect: or ok
// expect: 0
// expect: cmp ok
// expect: xor ok
// expect: ord ok
