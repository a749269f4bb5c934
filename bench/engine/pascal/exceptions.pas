procedure Fail(N: Integer);
begin
  if N >= 0 then RaiseException(erCustomError, 'fail');
end;
function Run: Integer;
var I, Caught: Integer;
begin
  Caught := 0;
  for I := 1 to 1000000 do
    try
      Fail(I);
    except
      Inc(Caught);
    end;
  Result := Caught;
end;
begin
  Writeln(IntToStr(Run));
end.
