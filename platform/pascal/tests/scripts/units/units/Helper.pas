unit Helper;
var Counter: Integer;
function Bump(N: Integer): Integer;
begin
  Inc(Counter);
  Result := N + 1;
end;
begin
  Counter := 100;
  Writeln('Helper ready');
end.
