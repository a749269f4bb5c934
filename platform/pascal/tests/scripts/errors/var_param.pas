procedure P(var a: Integer);
begin
end;
begin
  P(1 + 2);
end.
// expect compile error: [Error] var_param.pas (5:7): Variable required
