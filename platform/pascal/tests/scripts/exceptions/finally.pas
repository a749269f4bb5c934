// try/finally runs on normal exit, on exceptions, on Exit and Break.
procedure WithExit;
begin
  try
    Writeln('body');
    Exit;
  finally
    Writeln('cleanup exit');
  end;
  Writeln('never');
end;
var i: Integer;
begin
  WithExit;
  for i := 1 to 3 do
    try
      if i = 2 then Break;
      Writeln('iter ' + IntToStr(i));
    finally
      Writeln('fin ' + IntToStr(i));
    end;
  try
    try
      RaiseException(erCustomError, 'boom');
    finally
      Writeln('inner finally');
    end;
  except
    Writeln('outer caught ' + ExceptionParam);
  end;
end.
// expect: body
// expect: cleanup exit
// expect: iter 1
// expect: fin 1
// expect: fin 2
// expect: inner finally
// expect: outer caught boom
