// Finalizations run when the main body fails; the main body's error stays.
uses FinA;
begin
  Writeln('main');
  RaiseException(erCustomError, 'main failed');
end.
// expect: A init
// expect: main
// expect: A fin
// expect runtime error: [Runtime error] final_after_main_error.pas (5:3): Exception: main failed
