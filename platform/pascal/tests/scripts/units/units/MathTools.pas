unit MathTools;
interface
uses Helper;
const Answer = 42;
function Twice(N: Integer): Integer;
implementation
function Twice(N: Integer): Integer;
begin
  Result := Bump(N) * 2 - 2;
end;
initialization
  Writeln('MathTools ready');
end.
