// Exit and Break inside except handlers end the handled exception.
function Safe(n: Integer): string;
begin
  Result := 'ok';
  try
    if n = 0 then RaiseException(erCustomError, 'zero');
  except
    Result := 'handled ' + ExceptionParam;
    Exit;
  end;
  Result := Result + '!';
end;
var i: Integer;
begin
  Writeln(Safe(0) + ' ' + Safe(1));
  for i := 1 to 5 do
    try
      RaiseException(erCustomError, 'x' + IntToStr(i));
    except
      if i = 2 then Break;
    end;
  Writeln(IntToStr(i));
  try
    try
      RaiseException(erCustomError, 'again');
    except
      on E: Exception do raise;
    end;
  except
    Writeln('re-raised ' + ExceptionParam);
  end;
end.
// expect: handled zero ok!
// expect: 2
// expect: re-raised again
