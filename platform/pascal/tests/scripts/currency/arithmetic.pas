// Currency is an exact count of 1/10000: literals, + - * /, rounding of
// products and quotients to four decimals (ties to even), conversions.
function BoolToStr(B: Boolean): string;
begin
  if B then Result := 'True' else Result := 'False';
end;
var A, B, C: Currency; D: Double; I: Integer; V: Variant;
begin
  A := 0.1; B := 0.2;
  Writeln(CurrToStr(A + B));
  Writeln(BoolToStr(A + B = 0.3));
  C := 922337203685477.5807;          // the largest Currency, exact from its spelling
  Writeln(CurrToStr(C));
  Writeln(CurrToStr(-C - 0.0001));
  A := 1.0001; B := 1.5;
  Writeln(CurrToStr(A * B));          // 1.50015 -> ties to even: 1.5002
  A := 1.0003;
  Writeln(CurrToStr(A * B));          // 1.50045 -> 1.5004
  A := 10; B := 3;
  Writeln(CurrToStr(A / B));
  Writeln(CurrToStr(A / 4 * 2));
  I := 7;
  C := I;                             // integer to Currency
  C := C * 2 + I;
  Writeln(CurrToStr(C));
  D := C;                             // Currency to Double
  Writeln(FloatToStr(D / 2));
  C := 2.71828;                       // a double rounds to four decimals
  D := 1.23456;
  C := D;
  Writeln(CurrToStr(C));
  Writeln(IntToStr(Round(C * 100)) + ' ' + IntToStr(Trunc(-C)));
  V := C;                             // Variant keeps the exact count
  Writeln(IntToStr(VarType(V)));
  C := V;
  Writeln(CurrToStr(C));
  V := '12.3456';
  C := V;
  Writeln(CurrToStr(C));
  A := 5; B := 5.0001;
  Writeln(BoolToStr(A < B) + ' ' + BoolToStr(A >= B) + ' ' + BoolToStr(-A < 0));
  Writeln(Format('%.2f', [A * 1]));
end.
// expect: 0.3
// expect: True
// expect: 922337203685477.5807
// expect: -922337203685477.5808
// expect: 1.5002
// expect: 1.5004
// expect: 3.3333
// expect: 5
// expect: 21
// expect: 10.5
// expect: 1.2346
// expect: 123 -1
// expect: 6
// expect: 1.2346
// expect: 12.3456
// expect: True False True
// expect: 5.00
