procedure P(const S: string);
begin
end;
begin
  P(3.5);
end.
// expect compile error: [Error] arg_type.pas (5:5): Incompatible types: 'string' and 'Extended'
