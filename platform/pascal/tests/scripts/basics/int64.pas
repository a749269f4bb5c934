// Int64 arithmetic and mixing with Integer and Cardinal.
var x: Int64; c: Cardinal; i: Integer;
begin
  x := 3000000000;
  x := x * 3;
  Writeln(IntToStr(x));
  c := 4000000000;
  i := 1;
  Writeln(IntToStr(c + i));
  c := 0;
  c := c - 1;
  Writeln(IntToStr(c));
  x := High(Int64);
  Writeln(IntToStr(x));
end.
// expect: 9000000000
// expect: 4000000001
// expect: 4294967295
// expect: 9223372036854775807
