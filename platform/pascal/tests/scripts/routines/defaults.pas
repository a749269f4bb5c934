// Default parameter values and nested routines with their own parameters.
function Pad(const s: string; n: Integer = 5; c: Char = '.'): string;
begin
  Result := s;
  while Length(Result) < n do Result := Result + c;
end;
function Count(n: Integer): Integer;
  function Inner(k: Integer): Integer;
  begin
    if k = 0 then Result := 0 else Result := 1 + Inner(k - 1);
  end;
begin
  Result := Inner(n) + n;
end;
begin
  Writeln(Pad('ab') + '|' + Pad('ab', 3) + '|' + Pad('ab', 4, '*'));
  Writeln(IntToStr(Count(4)));
end.
// expect: ab...|ab.|ab**
// expect: 8
