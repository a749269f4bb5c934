function Fib(N: Integer): Integer;
begin
  if N < 2 then Result := N else Result := Fib(N - 1) + Fib(N - 2);
end;
begin
  Writeln(IntToStr(Fib(35)));
end.
