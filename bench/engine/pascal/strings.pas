function Run: Integer;
var S, Piece: string; I, P, Count, Total: Integer;
begin
  S := '';
  for I := 1 to 200000 do
    S := S + 'ab' + IntToStr(I mod 10) + ';';
  Count := 0;
  Total := 0;
  P := 1;
  // Scan: find each ';' with Pos on the rest and take the piece before it with Copy.
  while P <= Length(S) do begin
    I := Pos(';', Copy(S, P, 8));
    if I = 0 then Break;
    Piece := Copy(S, P, I - 1);
    Total := Total + Length(Piece) + Ord(Piece[3]);
    Inc(Count);
    P := P + I;
  end;
  Result := Count * 1000 + Total mod 1000;
end;
begin
  Writeln(IntToStr(Run));
end.
