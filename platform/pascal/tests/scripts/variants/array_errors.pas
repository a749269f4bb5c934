var V: Variant;
begin
  V := VarArrayOf([1, 2]);
  try
    V[2] := 0;
  except
    Writeln(ExceptionClassName + ': ' + ExceptionMessage);
  end;
  try
    V := 5;
    Writeln(IntToStr(V[0]));
  except
    Writeln(ExceptionMessage);
  end;
  try
    V := VarArrayCreate([0, 1, 0, 1], varVariant);
  except
    Writeln(ExceptionMessage);
  end;
  V := VarArrayOf([1]);
  V := V + 1;
end.
// expect: EVariantError: Variant or safe array index out of bounds
// expect: Variant is not an array
// expect: Variant arrays of more than one dimension are not supported
// expect runtime error: [Runtime error] array_errors.pas (21:10): EVariantError: Invalid variant operation
