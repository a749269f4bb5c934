// Typed array constants, one and two dimensions, strings and enum indexes.
type TColor = (cRed, cGreen, cBlue);
const
  Names: array[0..2] of string = ('zero', 'one', 'two');
  Grid: array[1..2, 1..3] of Integer = ((1, 2, 3), (4, 5, 6));
  ColorNames: array[TColor] of string = ('red', 'green', 'blue');
  Plain: Integer = (2 + 3) * 2;
var i, s: Integer;
begin
  Writeln(Names[1] + Names[2]);
  s := 0;
  for i := 1 to 3 do s := s + Grid[2, i];
  Writeln(IntToStr(s) + ' ' + ColorNames[cBlue] + ' ' + IntToStr(Plain));
end.
// expect: onetwo
// expect: 15 blue 10
