uses FailingInit;
begin
  Writeln('not reached');
end.
// expect runtime error: [Runtime error] FailingInit.pas (4:5): EDivByZero: Division by zero
