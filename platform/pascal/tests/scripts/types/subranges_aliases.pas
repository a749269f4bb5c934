// Subranges and type aliases as new names.
type
  TDigit = 0..9;
  TNumber = Integer;
  TLetters = 'a'..'z';
var d: TDigit; n: TNumber; l: TLetters;
begin
  d := 7;
  n := d * 3;
  l := 'q';
  Writeln(IntToStr(n) + ' ' + l + ' ' + IntToStr(Low(TDigit)) + IntToStr(High(TDigit)));
end.
// expect: 21 q 09
