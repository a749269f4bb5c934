// 8-bit strings: 1-based indexing, concatenation, comparison, copy-on-write.
var s, t: string; i: Integer;
begin
  s := 'hello';
  t := s;
  t[1] := 'J';
  Writeln(s + ' ' + t);
  Writeln(s[2] + s[Length(s)]);
  if 'abc' < 'abd' then Writeln('less');
  if s = 'hello' then Writeln('equal');
  s := '';
  for i := 1 to 3 do s := s + IntToStr(i) + ',';
  Writeln(s);
  Writeln(IntToStr(Ord(s[1])));
end.
// expect: hello Jello
// expect: eo
// expect: less
// expect: equal
// expect: 1,2,3,
// expect: 49
