// A native routine's var open array reaches the caller's static array, whole
// or as a slice, as a dynamic array's elements do.
var S: array[1..3] of Integer; D: array of Integer;
begin
  S[1] := 1; S[2] := 2; S[3] := 3;
  ToyNegate(S);
  Writeln(IntToStr(S[1]) + ' ' + IntToStr(S[2]) + ' ' + IntToStr(S[3]));
  ToyNegate(S[2..3]);
  Writeln(IntToStr(S[1]) + ' ' + IntToStr(S[2]) + ' ' + IntToStr(S[3]));
  SetLength(D, 2); D[0] := 5; D[1] := 6;
  ToyNegate(D);
  Writeln(IntToStr(D[0] + D[1]));
end.
// expect: -1 -2 -3
// expect: -1 2 3
// expect: -11
