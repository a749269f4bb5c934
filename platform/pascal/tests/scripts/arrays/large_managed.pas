// Large static arrays of managed elements, in globals and in records, also
// from compiled code (their elements are reached by index only).
type TRec = record S: string; N: Integer; end;
var A: array[0..99] of string; B: array[1..200] of TRec; i: Integer; T: string;
procedure Bump(var R: TRec);
begin
  R.S := R.S + '!';
  Inc(R.N);
end;
begin
  for i := 0 to 99 do A[i] := IntToStr(i);
  for i := 1 to 200 do begin B[i].S := A[i mod 100]; B[i].N := i; end;
  Bump(B[200]);
  T := '';
  for i := 197 to 200 do T := T + B[i].S + ',';
  Writeln(T + IntToStr(B[200].N));
end.
// expect: 97,98,99,0!,201
