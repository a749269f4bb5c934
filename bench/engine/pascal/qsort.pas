type TIntArray = array of Integer;
procedure Sort(var A: TIntArray; Lo, Hi: Integer);
var I, J, P, T: Integer;
begin
  while Lo < Hi do begin
    I := Lo; J := Hi;
    P := A[(Lo + Hi) div 2];
    while I <= J do begin
      while A[I] < P do Inc(I);
      while A[J] > P do Dec(J);
      if I <= J then begin
        T := A[I]; A[I] := A[J]; A[J] := T;
        Inc(I); Dec(J);
      end;
    end;
    if J - Lo < Hi - I then begin
      Sort(A, Lo, J);
      Lo := I;
    end else begin
      Sort(A, I, Hi);
      Hi := J;
    end;
  end;
end;
function Run: Integer;
var A: TIntArray; I, Seed, Check: Integer;
begin
  SetLength(A, 1000000);
  Seed := 42;
  for I := 0 to High(A) do begin
    Seed := (Seed * 1103515245 + 12345) and $7FFFFFFF;
    A[I] := Seed mod 1000000;
  end;
  Sort(A, 0, High(A));
  Check := 0;
  for I := 1 to High(A) do
    if A[I - 1] > A[I] then Check := -1000000;
  Result := Check + A[0] + A[500000] + A[999999];
end;
begin
  Writeln(IntToStr(Run));
end.
