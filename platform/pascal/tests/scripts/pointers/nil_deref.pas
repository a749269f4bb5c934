var P: ^Integer;
begin
  try
    P^ := 1;
  except
    Writeln(ExceptionClassName + ': ' + ExceptionMessage);
  end;
  Writeln(IntToStr(P^));
end.
// expect: EAccessViolation: Access violation: nil pointer
// expect runtime error: [Runtime error] nil_deref.pas (8:21): EAccessViolation: Access violation: nil pointer
