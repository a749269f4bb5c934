// A slice of a static array goes to an open-array parameter: Slice(A, N) the
// first N elements, A[L..H] the elements L to H (bounds of the array's
// index); writes through var reach those elements only.
procedure Scale(var A: array of Integer; K: Integer);
var I: Integer;
begin
  for I := 0 to High(A) do A[I] := A[I] * K;
end;
function Show(const A: array of Integer): string;
var I: Integer;
begin
  Result := IntToStr(Length(A)) + ':';
  for I := 0 to High(A) do Result := Result + ' ' + IntToStr(A[I]);
end;
procedure Upper(var A: array of string);
var I: Integer;
begin
  for I := 0 to High(A) do A[I] := UpperCase(A[I]);
end;
var
  A: array[1..5] of Integer;
  W: array[0..2] of string;
  I, L, H: Integer;
  Big: Int64;
begin
  for I := 1 to 5 do A[I] := I;
  Writeln(Show(A[Low(A)..High(A)]));
  Writeln(Show(Slice(A, 5)));
  Scale(A[Low(A)..High(A)], 2);
  Writeln(Show(A));
  Scale(A[2..3], 10);
  Writeln(Show(A));
  Scale(Slice(A, 2), -1);
  Writeln(Show(A));
  L := 4; H := 5;
  Writeln(Show(A[L..H]) + ' / ' + Show(A[L..L - 1]) + ' / ' + Show(Slice(A, 0)));
  W[0] := 'x'; W[1] := 'y'; W[2] := 'z';
  Upper(W[1..2]);
  Writeln(W[0] + W[1] + W[2]);
  try
    Writeln(Show(Slice(A, 6)));
  except
    Writeln('Slice(A, 6): ' + ExceptionClassName);
  end;
  try
    H := 6;
    Scale(A[L..H], 2);
  except
    Writeln('A[4..6]: ' + ExceptionClassName);
  end;
  Big := 4294967297; // 1 when cut to 32 bits
  try
    Writeln(Show(A[Big..Big]));
  except
    Writeln('A[2^32+1]: ' + ExceptionClassName);
  end;
  Writeln(Show(A));
end.
// expect: 5: 1 2 3 4 5
// expect: 5: 1 2 3 4 5
// expect: 5: 2 4 6 8 10
// expect: 5: 2 40 60 8 10
// expect: 5: -2 -40 60 8 10
// expect: 2: 8 10 / 0: / 0:
// expect: xYZ
// expect: Slice(A, 6): ERangeError
// expect: A[4..6]: ERangeError
// expect: A[2^32+1]: ERangeError
// expect: 5: -2 -40 60 8 10
