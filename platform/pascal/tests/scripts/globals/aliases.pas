// Globals reached other than by name while a loop runs: through a var
// parameter of the routine running the loop, and through a pointer.
var G, K: Integer; P: ^Integer;
procedure Twice(var X: Integer);
var J: Integer;
begin
  for J := 1 to 3 do begin
    X := X + 1;
    G := G * 2;
  end;
end;
begin
  G := 1;
  Twice(G);
  Writeln(IntToStr(G));
  P := @G;
  for K := 1 to 3 do begin
    G := G + 1;
    P^ := P^ * 10;
  end;
  Writeln(IntToStr(G));
end.
// expect: 22
// expect: 23110
