// '/' always gives a float; integers mix into floats.
var d: Double; i: Integer; s: Single;
begin
  i := 7;
  d := i / 2;
  Writeln(FloatToStr(d));
  d := d * 2 + 0.25;
  Writeln(FloatToStr(d));
  Writeln(IntToStr(Round(2.5)) + ' ' + IntToStr(Round(3.5)) + ' ' + IntToStr(Trunc(-2.7)));
  s := 0.1;
  Writeln(FloatToStr(s));
  Writeln(FloatToStr(Sqrt(16)) + ' ' + FloatToStr(Int(3.7)) + ' ' + FloatToStr(Frac(-1.5)));
end.
// expect: 3.5
// expect: 7.25
// expect: 2 4 -2
// expect: 0.100000001490116
// expect: 4 3 -0.5
