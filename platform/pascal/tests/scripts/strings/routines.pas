// Copy, Pos, Delete, Insert, StringOfChar, UpperCase, Trim, SetLength.
var s: string;
begin
  s := 'Hello, World';
  Writeln(Copy(s, 8, 5) + '|' + Copy(s, 10, 100) + '|' + Copy(s, 0, 2) + '|' + Copy(s, 50, 1) + '|');
  Writeln(IntToStr(Pos('World', s)) + ' ' + IntToStr(Pos('xyz', s)));
  Delete(s, 6, 7);
  Writeln(s);
  Insert(' there', s, 6);
  Writeln(s);
  Writeln(StringOfChar('-', 5) + UpperCase('abc') + LowerCase('DEF'));
  Writeln('[' + Trim('  x  ') + '][' + TrimLeft('  x  ') + '][' + TrimRight('  x  ') + ']');
  SetLength(s, 3);
  Writeln(s + IntToStr(Length(s)));
  Writeln(IntToStr(StrToInt(' 42') + StrToIntDef('x', 7)));
end.
// expect: World|rld|He||
// expect: 8 0
// expect: Hello
// expect: Hello there
// expect: -----ABCdef
// expect: [x][x  ][  x]
// expect: Hel3
// expect: 49
