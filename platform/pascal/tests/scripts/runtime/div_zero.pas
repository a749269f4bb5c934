var a, b: Integer;
begin
  a := 1; b := 0;
  Writeln('before');
  a := a div b;
  Writeln('after');
end.
// expect: before
// expect runtime error: [Runtime error] div_zero.pas (5:10): EDivByZero: Division by zero
