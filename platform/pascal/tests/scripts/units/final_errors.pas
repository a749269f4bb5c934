// A failing finalization does not stop the others; its error is the run's.
uses FinA, FinBad;
begin
  Writeln('main');
end.
// expect: A init
// expect: Bad init
// expect: main
// expect: A fin
// expect runtime error: [Runtime error] FinBad.pas (6:5): EDivByZero: Division by zero
