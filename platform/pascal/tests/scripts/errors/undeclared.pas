begin
  x := 1;
end.
// expect compile error: [Error] undeclared.pas (2:3): Unknown identifier 'x'
