begin
  if True then begin
    Writeln('x');
end.
// expect compile error: [Error] missing_end.pas (4:4): ';' expected
