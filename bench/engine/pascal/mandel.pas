function Run: Integer;
var X, Y, K, Count: Integer; Cr, Ci, Zr, Zi, T: Double;
begin
  Count := 0;
  for Y := 0 to 599 do
    for X := 0 to 799 do begin
      Cr := X / 400.0 - 1.5;
      Ci := Y / 300.0 - 1.0;
      Zr := 0; Zi := 0;
      K := 0;
      while (K < 100) and (Zr * Zr + Zi * Zi < 4.0) do begin
        T := Zr * Zr - Zi * Zi + Cr;
        Zi := 2.0 * Zr * Zi + Ci;
        Zr := T;
        Inc(K);
      end;
      Count := Count + K;
    end;
  Result := Count;
end;
begin
  Writeln(IntToStr(Run));
end.
