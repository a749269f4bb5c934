// A failing initialization: the units initialized so far, the failing one
// included, are finalized in reverse order; the main body does not run.
uses FinA, FinInitFail;
begin
  Writeln('main');
end.
// expect: A init
// expect: InitFail init
// expect: InitFail fin
// expect: A fin
// expect runtime error: [Runtime error] FinInitFail.pas (5:5): EDivByZero: Division by zero
