// Static arrays of any bounds go to var, out and const open-array parameters;
// what the routine writes reaches the caller's array.
type
  TColor = (clRed, clGreen, clBlue);
  TPair = record Name: string; N: Integer; end;
  TRow = array[1..3] of Integer;
  TBox = record Cells: array[-2..0] of string; end;
procedure Scale(var A: array of Integer; K: Integer);
var I: Integer;
begin
  for I := Low(A) to High(A) do A[I] := A[I] * K;
end;
procedure Tag(var A: array of string; const Prefix: string);
var I: Integer;
begin
  for I := 0 to High(A) do A[I] := Prefix + A[I] + IntToStr(Length(A));
end;
procedure Fill(out A: array of Integer);
var I: Integer;
begin
  for I := 0 to High(A) do A[I] := 100 + I;
end;
procedure Rename(var A: array of TPair);
begin
  A[High(A)].Name := A[High(A)].Name + '!';
  Inc(A[0].N);
end;
function Total(const A: array of Integer): Integer;
var I: Integer;
begin
  Result := 0;
  for I := 0 to High(A) do Result := Result + A[I];
end;
function Bump(var A: array of Integer): Integer;
begin
  A[0] := A[0] + 1;
  Result := A[0];
end;
var
  S: array[5..7] of Integer;
  Neg: array[-1..1] of Integer;
  ByColor: array[TColor] of Integer;
  Names: array[1..2] of string;
  Pairs: array[0..1] of TPair;
  Box: TBox;
  Rows: array of TRow;
  D: array of Integer;
  I: Integer;
procedure Local;
var L: array[10..11] of Integer;
begin
  L[10] := 4; L[11] := 5;
  Scale(L, 3);
  Writeln('local ' + IntToStr(L[10]) + ' ' + IntToStr(L[11]));
end;
begin
  S[5] := 1; S[6] := 2; S[7] := 3;
  Scale(S, 10);
  Writeln(IntToStr(S[5]) + ' ' + IntToStr(S[6]) + ' ' + IntToStr(S[7]));
  Neg[-1] := -1; Neg[0] := 0; Neg[1] := 1;
  Scale(Neg, 2);
  Writeln(IntToStr(Neg[-1]) + ' ' + IntToStr(Neg[1]) + ' ' + IntToStr(Total(Neg)));
  ByColor[clRed] := 1; ByColor[clGreen] := 2; ByColor[clBlue] := 3;
  Scale(ByColor, 5);
  Writeln(IntToStr(ByColor[clBlue]));
  Names[1] := 'a'; Names[2] := 'b';
  Tag(Names, '<');
  Writeln(Names[1] + ' ' + Names[2]);
  Fill(S);
  Writeln(IntToStr(S[5]) + ' ' + IntToStr(S[7]));
  Pairs[0].Name := 'x'; Pairs[0].N := 1; Pairs[1].Name := 'y';
  Rename(Pairs);
  Writeln(Pairs[1].Name + ' ' + IntToStr(Pairs[0].N));
  Box.Cells[-2] := 'p'; Box.Cells[0] := 'q';
  Tag(Box.Cells, '');
  Writeln(Box.Cells[-2] + Box.Cells[-1] + Box.Cells[0]);
  SetLength(Rows, 2);
  Rows[1][1] := 7;
  Scale(Rows[1], 3);
  Writeln(IntToStr(Rows[1][1]));
  Local;
  for I := 1 to 3 do Bump(S);
  Writeln(IntToStr(Bump(S)) + ' ' + IntToStr(S[5]));
  SetLength(D, 2); D[0] := 1; D[1] := 2;
  Scale(D, 7);
  Writeln(IntToStr(D[0] + D[1]) + ' ' + IntToStr(Total(D)) + ' ' + IntToStr(Total(S)));
end.
// expect: 10 20 30
// expect: -2 2 0
// expect: 15
// expect: <a2 <b2
// expect: 100 102
// expect: y! 2
// expect: p33q3
// expect: 21
// expect: local 12 15
// expect: 104 104
// expect: 21 21 307
