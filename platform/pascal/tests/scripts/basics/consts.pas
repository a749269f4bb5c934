// Untyped and typed constants, constant expressions.
const
  Base = 10;
  Twice = Base * 2 + 1;
  Name = 'Kest' + 'rune';
  Ratio: Double = 1.5;
  Big = $7FFFFFFF;
  Ch = 'x';
begin
  Writeln(IntToStr(Twice) + ' ' + Name + ' ' + FloatToStr(Ratio) + ' ' + IntToStr(Big) + ' ' + Ch);
  Writeln(IntToStr(Length(Name)));
end.
// expect: 21 Kestrune 1.5 2147483647 x
// expect: 8
