// Hints and warnings: reported with their position, and the script still runs.
var Used, Unused: Integer;
function NoResult(X: Integer): Integer;
var Temp: string;
begin
  Writeln(IntToStr(X));
end;
function ByName: Integer;
begin
  ByName := 1;
end;
function ByExit: Integer;
begin
  Exit(2);
end;
procedure Nested;
var Outer: Integer;
  procedure Inner;
  begin
    Outer := 3;
  end;
begin
  Inner;
end;
begin
  Used := NoResult(5) * 0 + ByName + ByExit;
  Nested;
  Writeln(IntToStr(Used));
end.
// expect: 5
// expect: 3
// expect message: [Hint] hints.pas (4:5): Variable 'Temp' never used
// expect message: [Warning] hints.pas (3:10): Return value of function 'NoResult' might be undefined
// expect message: [Hint] hints.pas (2:11): Variable 'Unused' never used
