// Two procedural types of one signature hold each other's values; const and value parameters match.
type
  TOne = function(const S: string; N: Integer): string;
  TTwo = function(S: string; const N: Integer): string;
function Rep(const S: string; N: Integer): string;
var I: Integer;
begin
  Result := '';
  for I := 1 to N do Result := Result + S;
end;
var A: TOne; B: TTwo;
begin
  A := @Rep;
  B := A;
  Writeln(B('ab', 3));
  if @B = @Rep then Writeln('same routine');
end.
// expect: ababab
// expect: same routine
