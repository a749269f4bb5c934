var i: Integer;
begin
  if i then i := 1;
end.
// expect compile error: [Error] condition_type.pas (3:6): Type mismatch: Boolean expected
