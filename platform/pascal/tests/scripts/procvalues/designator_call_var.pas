// A var parameter of a procedural type needs a variable of its own type.
type
  TBump = procedure(var N: Integer);
var Bumps: array[0..0] of TBump; B: Byte;
begin
  Bumps[0](B);
end.
// expect compile error: [Error] designator_call_var.pas (6:12): Types of actual and formal var parameters must be identical
