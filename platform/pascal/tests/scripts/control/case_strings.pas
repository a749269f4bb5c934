// case over strings and characters.
procedure Say(const s: string);
begin
  case s of
    'one': Writeln('1');
    'two', 'three': Writeln('2 or 3');
  else
    Writeln('?');
  end;
end;
var c: Char;
begin
  Say('one'); Say('three'); Say('four');
  c := 'k';
  case c of
    'a'..'j': Writeln('early');
    'k'..'z': Writeln('late');
  end;
end.
// expect: 1
// expect: 2 or 3
// expect: ?
// expect: late
