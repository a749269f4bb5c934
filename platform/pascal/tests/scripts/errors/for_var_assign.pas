var i: Integer;
begin
  for i := 1 to 3 do i := 5;
end.
// expect compile error: [Error] for_var_assign.pas (3:22): Left side cannot be assigned to
