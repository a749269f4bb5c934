// Engine errors caught by try/except, ExceptionType and ExceptionParam.
var a, b: Integer;
begin
  b := 0;
  try
    a := 10 div b;
    Writeln('not here');
  except
    Writeln('caught: ' + ExceptionParam);
    if ExceptionType = erDivideByZero then Writeln('kind ok');
  end;
  try
    RaiseException(erCustomError, 'mine');
  except
    Writeln(ExceptionToString(ExceptionType, ExceptionParam));
  end;
  Writeln('end');
end.
// expect: caught: Division by zero
// expect: kind ok
// expect: mine
// expect: end
