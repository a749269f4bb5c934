var i: Integer;
begin
  i := 1
  i := 2;
end.
// expect compile error: [Error] syntax.pas (4:3): ';' expected
