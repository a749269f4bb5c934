// A call through an element checks the arguments against the procedural type.
type TBinOp = function(A, B: Integer): Integer;
function Add(A, B: Integer): Integer; begin Result := A + B; end;
var Ops: array[0..1] of TBinOp;
begin
  Ops[0] := @Add;
  Writeln(IntToStr(Ops[0](1)));
end.
// expect compile error: [Error] designator_call_args.pas (7:23): Not enough actual parameters
