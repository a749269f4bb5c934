procedure Inner;
begin
  RaiseException(erCustomError, 'from inner');
end;
begin
  Inner;
end.
// expect runtime error: [Runtime error] unhandled_in_call.pas (3:3): Exception: from inner
