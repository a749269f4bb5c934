// Calling a nil element is a run-time error, caught like any other.
type TUnary = function(X: Integer): Integer;
var Table: array[0..1] of TUnary;
begin
  try
    Writeln(IntToStr(Table[1](3)));
  except
    Writeln('caught ' + ExceptionClassName);
  end;
  Writeln(IntToStr(Table[0](3)));
end.
// expect: caught EAccessViolation
// expect runtime error: [Runtime error] designator_call_nil.pas (10:25): EAccessViolation: Access violation: nil procedure called
