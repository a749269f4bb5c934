// Values are released and finally blocks run when exceptions leave routines.
type TRec = record S: string; A: array of string; end;
function Build(n: Integer): string;
var r: TRec; t: string;
begin
  r.S := 'rec' + IntToStr(n);
  SetLength(r.A, 2);
  r.A[1] := r.S + '!';
  t := r.A[1];
  try
    if n = 2 then RaiseException(erCustomError, 'fail ' + t);
    Result := t;
  finally
    Writeln('finally ' + IntToStr(n));
  end;
end;
function Early(n: Integer): string;
begin
  Result := 'start';
  try
    if n > 0 then begin
      Result := 'early';
      Exit;
    end;
    Result := 'late';
  finally
    Result := Result + '+fin';
  end;
end;
var i: Integer;
begin
  for i := 1 to 3 do
    try
      Writeln(Build(i));
    except
      Writeln('caught ' + ExceptionParam);
    end;
  Writeln(Early(1) + ' ' + Early(0));
  try
    try
      RaiseException(erCustomError, 'first');
    finally
      RaiseException(erCustomError, 'from finally');
    end;
  except
    Writeln('got ' + ExceptionParam);
  end;
end.
// expect: finally 1
// expect: rec1!
// expect: finally 2
// expect: caught fail rec2!
// expect: finally 3
// expect: rec3!
// expect: early+fin late+fin
// expect: got from finally
