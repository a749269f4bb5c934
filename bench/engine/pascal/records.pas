type
  TParticle = record
    X, Y, VX, VY: Double;
    Hits: Integer;
  end;
function Run: Integer;
var P: array of TParticle; I, Step, Total: Integer;
begin
  SetLength(P, 1000);
  for I := 0 to High(P) do begin
    P[I].X := I; P[I].Y := I * 0.5;
    P[I].VX := 1.5; P[I].VY := -0.75;
    P[I].Hits := 0;
  end;
  for Step := 1 to 10000 do
    for I := 0 to High(P) do begin
      P[I].X := P[I].X + P[I].VX;
      P[I].Y := P[I].Y + P[I].VY;
      if (P[I].X > 1000) or (P[I].X < 0) then begin
        P[I].VX := -P[I].VX;
        P[I].Hits := P[I].Hits + 1;
      end;
      if (P[I].Y > 1000) or (P[I].Y < 0) then begin
        P[I].VY := -P[I].VY;
        P[I].Hits := P[I].Hits + 1;
      end;
    end;
  Total := 0;
  for I := 0 to High(P) do Total := Total + P[I].Hits;
  Result := Total;
end;
begin
  Writeln(IntToStr(Run));
end.
