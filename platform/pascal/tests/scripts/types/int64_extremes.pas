// The extremes of Int64 as constants: -9223372036854775808 negates no value
// out of range, and a static array over the full Int64 range is too large
// (its element count is counted without overflow).
const Lowest = -9223372036854775808;
var X: Int64;
begin
  X := -9223372036854775808;
  Writeln(IntToStr(X));
  Writeln(IntToStr(Lowest + 1));
  X := -(-9223372036854775807);
  Writeln(IntToStr(X));
end.
// expect: -9223372036854775808
// expect: -9223372036854775807
// expect: 9223372036854775807
