// A var parameter does not match a value parameter in a procedural type.
type TCheck = procedure(var Done: Boolean);
procedure ByValue(Done: Boolean); begin end;
var C: TCheck;
begin
  C := ByValue;
end.
// expect compile error: [Error] var_mismatch.pas (6:8): Incompatible types: 'TCheck' and 'procedure'
