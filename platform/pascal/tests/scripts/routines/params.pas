// Value, const, var and out parameters; functions returning strings.
procedure Swap(var a, b: Integer);
var t: Integer;
begin
  t := a; a := b; b := t;
end;
procedure Fill(out s: string; n: Integer);
begin
  s := StringOfChar('*', n);
end;
function Greet(const who: string; times: Integer): string;
var i: Integer;
begin
  Result := '';
  for i := 1 to times do Result := Result + 'hi ' + who + ';';
end;
procedure Bump(x: Integer);
begin
  x := x + 100;
end;
var x, y: Integer; s: string;
begin
  x := 1; y := 2;
  Swap(x, y);
  Writeln(IntToStr(x) + IntToStr(y));
  Fill(s, 3);
  Writeln(s);
  Writeln(Greet('bob', 2));
  Bump(x);
  Writeln(IntToStr(x));
end.
// expect: 21
// expect: ***
// expect: hi bob;hi bob;
// expect: 2
