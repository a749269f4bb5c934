// Char and WideChar, Chr/Ord, characters in strings.
var c: Char; w: WideChar; s: string;
begin
  c := Chr(65);
  w := c;
  s := c + 'B' + Chr(67);
  Writeln(s + ' ' + IntToStr(Ord(w)));
  c := s[2];
  Inc(c);
  Writeln(c);
  if c in ['A'..'Z'] then Writeln('upper');
end.
// expect: ABC 65
// expect: C
// expect: upper
