// WideString: UTF-16, conversion to and from 8-bit strings through cp1251.
var w: WideString; s: string; c: WideChar;
begin
  s := #$C0#$E1; // cp1251 А б
  w := s;
  Writeln(IntToStr(Length(w)) + ' ' + IntToStr(Ord(w[1])) + ' ' + IntToStr(Ord(w[2])));
  w := w + #1025; // Ё as a UTF-16 code
  s := w;
  Writeln(IntToStr(Length(s)) + ' ' + IntToStr(Ord(s[3])));
  c := w[3];
  Writeln(IntToStr(Ord(c)));
  w := 'abc';
  w[2] := 'X';
  s := w;
  Writeln(s + ' ' + IntToStr(Pos(WideString('c'), w)));
end.
// expect: 2 1040 1073
// expect: 3 168
// expect: 1025
// expect: aXc 3
