// Scanning a 1.3 MB 8-bit reply (HTML with Cyrillic text) the way catalogue
// scripts do: Pos on a window of the text taken with Copy, then Copy of the
// field; twenty passes. With the plug-ins Copy and Pos are their UTF-16
// routines.
var S, Field: string; P, I, J, Count, Sum, R: Integer;
begin
  S := '';
  for I := 1 to 20000 do
    S := S + '<td class="t">Запись ' + IntToStr(I) + ' — раздача</td><a href="/f/' +
      IntToStr(I * 7) + '">x</a>'#13#10;
  for R := 1 to 20 do begin
    Count := 0; Sum := 0; P := 1;
    while P <= Length(S) do begin
      I := Pos('href="', Copy(S, P, 80));
      if I = 0 then Break;
      P := P + I + 5;
      J := Pos('"', Copy(S, P, 40));
      Field := Copy(S, P, J - 1);
      Sum := Sum + Length(Field) + Ord(Field[Length(Field)]);
      Inc(Count);
      P := P + J;
    end;
  end;
  Writeln(IntToStr(Length(S)) + ' ' + IntToStr(Count) + ' ' + IntToStr(Sum));
end.
