const Max = 10;
begin
  Max := 11;
end.
// expect compile error: [Error] assign_const.pas (3:3): Left side cannot be assigned to
