// String literals: doubled quotes, #nn and #$hh characters, case-insensitive keywords.
BEGIN
  WRITELN('It''s');
  writeln('a'#66'c'#$44);
  Writeln(IntToStr(Length(#13#10)));
  Writeln(IntToStr($10 + 010));
  { a comment } (* another *) // and a line comment
  {$I nothing.inc} // with the preprocessor off this is a comment
end.
// expect: It's
// expect: aBcD
// expect: 2
// expect: 26
