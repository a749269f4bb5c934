procedure P(a, b: Integer);
begin
end;
begin
  P(1);
end.
// expect compile error: [Error] params_count.pas (5:3): Not enough actual parameters
