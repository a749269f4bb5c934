// Variants: assignment both ways, arithmetic, comparison, VarType, Null.
var v, w: Variant; i: Integer; s: string; d: Double;
begin
  v := 10;
  w := v + 5;
  i := w;
  Writeln(IntToStr(i) + ' ' + IntToStr(VarType(w)));
  v := 'abc';
  s := v + 'def';
  Writeln(s);
  v := 2.5;
  d := v * 2;
  Writeln(FloatToStr(d));
  v := '12';
  i := v;
  Writeln(IntToStr(i + 1));
  v := Null;
  if VarIsNull(v) then Writeln('null');
  v := Unassigned;
  if VarIsEmpty(v) then Writeln('empty');
  v := 3;
  if v > 2 then Writeln('compare');
end.
// expect: 15 3
// expect: abcdef
// expect: 5
// expect: 13
// expect: null
// expect: empty
// expect: compare
