// Arrays as function results; var open-array parameters.
type
  TTriple = array[1..3] of Integer;
  TInts = array of Integer;
function MakeTriple(x: Integer): TTriple;
begin
  Result[1] := x; Result[2] := x * 2; Result[3] := x * 3;
end;
function Range(n: Integer): TInts;
var i: Integer;
begin
  SetLength(Result, n);
  for i := 0 to n - 1 do Result[i] := i * i;
end;
procedure Double_(var a: array of Integer);
var i: Integer;
begin
  for i := 0 to High(a) do a[i] := a[i] * 2;
end;
var t: TTriple; d: TInts;
begin
  t := MakeTriple(4);
  Writeln(IntToStr(t[1] + t[2] + t[3]));
  d := Range(5);
  Double_(d);
  Writeln(IntToStr(d[4]) + ' ' + IntToStr(Length(d)));
end.
// expect: 24
// expect: 32 5
