var A: IToyA; C: IToyC;
begin
  A := MakeToy;
  try
    C := A as IToyC;
  except
    Writeln(ExceptionClassName + ': ' + ExceptionMessage);
    if ExceptionType = erInterfaceNotSupported then Writeln('erInterfaceNotSupported');
  end;
  C := A as IToyC;
end.
// expect: EIntfCastError: Interface not supported
// expect: erInterfaceNotSupported
// expect runtime error: [Runtime error] not_supported.pas (10:10): EIntfCastError: Interface not supported
