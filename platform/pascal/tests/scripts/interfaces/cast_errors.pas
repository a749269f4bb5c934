var A: IToyA; B: IToyB;
begin
  A := MakeToy;
  B := A;
end.
// expect compile error: [Error] cast_errors.pas (4:8): Incompatible types: 'IToyB' and 'IToyA'
