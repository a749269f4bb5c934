function Deep(n: Integer): Integer;
begin
  Result := Deep(n + 1) + 1;
end;
begin
  Deep(0);
end.
// expect runtime error: [Runtime error] stack_overflow.pas (3:13): EStackOverflow: Stack overflow
