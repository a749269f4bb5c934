procedure Bump(var X: Variant);
begin
  X := X + 1;
end;
var V: Variant;
begin
  V := VarArrayOf([1]);
  Bump(V[0]);
end.
// expect compile error: [Error] array_var_param.pas (8:9): Variable required
