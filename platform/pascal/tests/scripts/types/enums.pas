// Enumerations: Ord, Succ, Pred, Low, High, casts, comparison, for loops.
type TColor = (clRed, clGreen, clBlue, clWhite);
var c: TColor; n: Integer;
begin
  c := clGreen;
  Writeln(IntToStr(Ord(c)) + ' ' + IntToStr(Ord(Succ(c))) + ' ' + IntToStr(Ord(Pred(c))));
  if c < clBlue then Writeln('before blue');
  n := 0;
  for c := Low(TColor) to High(TColor) do n := n + Ord(c);
  Writeln(IntToStr(n));
  c := TColor(2);
  if c = clBlue then Writeln('cast ok');
end.
// expect: 1 2 0
// expect: before blue
// expect: 6
// expect: cast ok
