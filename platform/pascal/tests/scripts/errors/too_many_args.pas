function F(a: Integer): Integer;
begin
  Result := a;
end;
begin
  F(1, 2);
end.
// expect compile error: [Error] too_many_args.pas (6:3): Too many actual parameters
