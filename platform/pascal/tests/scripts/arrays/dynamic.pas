// Dynamic arrays: SetLength keeps elements, references are shared, Copy copies.
var a, b, c: array of Integer; s: array of string; i: Integer;
begin
  SetLength(a, 3);
  for i := 0 to High(a) do a[i] := i + 1;
  b := a;
  b[0] := 50;
  Writeln(IntToStr(a[0]) + ' ' + IntToStr(Length(a)));
  c := Copy(a, 1, 2);
  c[0] := 7;
  Writeln(IntToStr(c[0]) + IntToStr(c[1]) + ' ' + IntToStr(a[1]));
  SetLength(a, 5);
  Writeln(IntToStr(a[2]) + ' ' + IntToStr(a[4]) + ' ' + IntToStr(Length(a)));
  SetLength(s, 2);
  s[1] := 'x';
  SetLength(s, 4);
  Writeln(s[0] + '|' + s[1] + '|' + IntToStr(Length(s)));
  a := nil;
  Writeln(IntToStr(Length(a)));
end.
// expect: 50 3
// expect: 73 2
// expect: 3 0 5
// expect: |x|4
// expect: 0
