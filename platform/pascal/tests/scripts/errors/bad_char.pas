begin
  Writeln('a') ? 
end.
// expect compile error: [Error] bad_char.pas (2:16): Unexpected character '?' (#63)
