// Integer arithmetic is 32-bit and wraps; div and mod truncate toward zero.
var a, b: Integer;
begin
  a := 7; b := -2;
  Writeln(IntToStr(a div b) + ' ' + IntToStr(a mod b));
  Writeln(IntToStr(-7 div 2) + ' ' + IntToStr(-7 mod 2));
  a := 2147483647;
  a := a + 1;
  Writeln(IntToStr(a));
  Writeln(IntToStr($FF and $0F) + ' ' + IntToStr(1 shl 4) + ' ' + IntToStr(256 shr 2) + ' ' + IntToStr(5 xor 3));
  Writeln(IntToStr(not 0));
  Writeln(IntToStr(10 - 3 * 2 + 8 div 4));
end.
// expect: -3 1
// expect: -3 -1
// expect: -2147483648
// expect: 15 16 64 6
// expect: -1
// expect: 6
