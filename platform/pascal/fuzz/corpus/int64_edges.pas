// Int64 edges found by hostile scripts: the most negative literal, an Int64
// index into a static array, ranges over the whole Int64 span.
type TWhole = -9223372036854775808..9223372036854775807;
var X: Int64; A: array[0..3] of Integer; W: TWhole;
begin
  X := -9223372036854775808;
  Writeln(IntToStr(X));
  X := 4294967297;
  try A[X] := 5; except Writeln('range'); end;
  W := High(TWhole);
  Writeln(IntToStr(W - Low(TWhole)));
end.
