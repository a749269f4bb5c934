var A, B: Currency;
begin
  A := 1;
  A := A / B;
end.
// expect runtime error: [Runtime error] div_zero.pas (4:10): EZeroDivide: Floating point division by zero
