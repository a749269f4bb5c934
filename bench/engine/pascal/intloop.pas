function Run: Integer;
var I, S: Integer;
begin
  S := 0;
  for I := 1 to 40000000 do
    S := (S + (I div 3) + (I mod 7) + (I and 255)) and $FFFFFF;
  Result := S;
end;
begin
  Writeln(IntToStr(Run));
end.
