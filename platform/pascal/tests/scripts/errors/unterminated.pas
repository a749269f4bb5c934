begin
  Writeln('oops);
end.
// expect compile error: [Error] unterminated.pas (2:11): Unterminated string
