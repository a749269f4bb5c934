// Variant arrays: made by VarArrayCreate and VarArrayOf, indexed, bounds,
// copied as values, converted to and from TVariantArray.
function VarToStr(const V: Variant): string;
begin
  Result := V;
end;
var V, W: Variant; A: TVariantArray; I: Integer; S: string;
begin
  V := VarArrayCreate([1, 3], varVariant);
  Writeln(IntToStr(VarType(V)) + ' ' + IntToStr(VarArrayDimCount(V)) + ' ' +
    IntToStr(VarArrayLowBound(V, 1)) + '..' + IntToStr(VarArrayHighBound(V, 1)));
  V[1] := 10; V[2] := 'two'; V[3] := 2.5;
  S := '';
  for I := VarArrayLowBound(V, 1) to VarArrayHighBound(V, 1) do S := S + VarToStr(V[I]) + ';';
  Writeln(S);
  W := V;                          // a copy: changing W leaves V alone
  W[1] := W[1] + 1;
  Writeln(IntToStr(V[1]) + ' ' + IntToStr(W[1]));
  W := VarArrayOf(['a', 1, VarArrayOf([5, 6])]);
  Writeln(IntToStr(VarArrayHighBound(W, 1)) + ' ' + IntToStr(W[2][1]));
  W[2][0] := 50;                   // an element of a nested array
  Writeln(IntToStr(W[2][0]) + IntToStr(W[2][1]));
  W[1] := W;                       // holds a copy of what W was
  Writeln(IntToStr(W[1][2][0]));
  A := V;                          // Variant to TVariantArray (elements copied)
  Writeln(IntToStr(Length(A)) + ' ' + VarToStr(A[1]));
  A[0] := 'changed';
  V := A;                          // TVariantArray to Variant: low bound 0
  Writeln(VarToStr(V[0]) + ' ' + IntToStr(VarArrayLowBound(V, 1)));
  VarArrayRedim(V, 4);
  Writeln(IntToStr(VarArrayHighBound(V, 1)) + ' ' + IntToStr(VarType(V[4])));
  if VarIsArray(V) and not VarIsArray(V[0]) then Writeln('arrays');
end.
// expect: 8204 1 1..3
// expect: 10;two;2.5;
// expect: 10 11
// expect: 2 6
// expect: 506
// expect: 50
// expect: 3 two
// expect: changed 0
// expect: 4 0
// expect: arrays
