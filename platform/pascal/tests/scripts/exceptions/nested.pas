// Nested handlers, re-raise, raising in a handler, exceptions across calls.
procedure Fail(const s: string);
begin
  RaiseException(erCustomError, s);
end;
procedure Middle;
begin
  try
    Fail('deep');
  except
    Writeln('middle saw ' + ExceptionParam);
    raise;
  end;
end;
var n: Integer;
begin
  try
    Middle;
  except
    Writeln('top saw ' + ExceptionParam);
  end;
  try
    try
      Fail('first');
    except
      Fail('second');
    end;
  except
    Writeln('replaced by ' + ExceptionParam);
  end;
  n := 0;
  while n < 3 do begin
    try
      Inc(n);
      if n = 2 then Fail('loop');
    except
      Writeln('loop caught at ' + IntToStr(n));
    end;
  end;
  try
    try
      Fail('a');
    except
      try
        Fail('b');
      except
        Writeln('inner ' + ExceptionParam);
      end;
      Writeln('outer handler still ' + ExceptionParam);
    end;
  except
    Writeln('wrong');
  end;
end.
// expect: middle saw deep
// expect: top saw deep
// expect: replaced by second
// expect: loop caught at 2
// expect: inner b
// expect: outer handler still a
