// The smallest program.
begin
  Writeln('Hello');
end.
// expect: Hello
