// Open-array parameters with constructors, dynamic and static arrays.
function Sum(const a: array of Integer): Integer;
var i: Integer;
begin
  Result := 0;
  for i := Low(a) to High(a) do Result := Result + a[i];
end;
function Join(const parts: array of string; const sep: string): string;
var i: Integer;
begin
  Result := '';
  for i := 0 to High(parts) do begin
    if i > 0 then Result := Result + sep;
    Result := Result + parts[i];
  end;
end;
var d: array of Integer; st: array[1..3] of Integer;
begin
  Writeln(IntToStr(Sum([1, 2, 3, 4])));
  SetLength(d, 2); d[0] := 10; d[1] := 20;
  Writeln(IntToStr(Sum(d)));
  st[1] := 5; st[2] := 6; st[3] := 7;
  Writeln(IntToStr(Sum(st)));
  Writeln(Join(['a', 'b', 'c'], '-'));
  Writeln(IntToStr(Sum([])));
end.
// expect: 10
// expect: 30
// expect: 18
// expect: a-b-c
// expect: 0
