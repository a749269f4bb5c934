// Exceptions leaving a loop that holds globals: the handler sees the values
// of the moment the exception was raised, in the loop or in a routine.
var I, Acc, Zero, Steps: Integer;
procedure Fail(N: Integer);
begin
  Acc := Acc + N;
  if N = 4 then RaiseException(erCustomError, 'in routine');
end;
function Run: Integer;
begin
  Result := 0;
  for I := 1 to 10 do begin
    Acc := Acc + 1;
    if I = 6 then Exit(Acc);
  end;
end;
begin
  Acc := 0; Zero := 0; Steps := 0;
  try
    for I := 1 to 10 do begin
      Acc := Acc + I;
      Inc(Steps);
      if I = 5 then Acc := Acc div Zero;
    end;
  except
    Writeln('div: ' + IntToStr(Acc) + ' ' + IntToStr(I) + ' ' + IntToStr(Steps));
  end;
  Acc := 0;
  try
    I := 0;
    while True do begin
      Inc(I);
      Acc := Acc + 10;
      Fail(I);
    end;
  except
    Writeln('routine: ' + IntToStr(Acc) + ' ' + IntToStr(I) + ' ' + ExceptionParam);
  end;
  Acc := 0;
  try
    repeat
      Acc := Acc + 2;
      if Acc > 7 then RaiseException(erCustomError, 'raised');
    until False;
  except
    Writeln('raise: ' + IntToStr(Acc));
  end;
  Acc := 0;
  Writeln('exit: ' + IntToStr(Run) + ' ' + IntToStr(Acc) + ' ' + IntToStr(I));
  Acc := 0;
  for I := 1 to 100 do begin
    Acc := Acc + 1;
    if Acc = 7 then Break;
  end;
  Writeln('break: ' + IntToStr(Acc) + ' ' + IntToStr(I));
  try
    for I := 1 to 3 do begin
      Acc := Acc * 3;
      try
        if I = 2 then Acc := Acc div Zero;
      except
        Acc := Acc + 1;
      end;
    end;
  finally
    Writeln('inner try: ' + IntToStr(Acc));
  end;
end.
// expect: div: 15 5 5
// expect: routine: 50 4 in routine
// expect: raise: 8
// expect: exit: 6 6 6
// expect: break: 7 7
// expect: inner try: 192
