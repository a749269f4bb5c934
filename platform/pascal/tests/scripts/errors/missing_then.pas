begin
  if True Writeln('x');
end.
// expect compile error: [Error] missing_then.pas (2:11): 'THEN' expected
