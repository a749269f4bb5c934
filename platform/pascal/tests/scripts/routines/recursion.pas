// Recursion, forward declarations, nested routines reaching outer variables, Exit.
function IsOdd(n: Integer): Boolean; forward;
function IsEven(n: Integer): Boolean;
begin
  if n = 0 then Result := True else Result := IsOdd(n - 1);
end;
function IsOdd(n: Integer): Boolean;
begin
  if n = 0 then Result := False else Result := IsEven(n - 1);
end;
function Fact(n: Integer): Int64;
begin
  if n <= 1 then Exit(1);
  Fact := n * Fact(n - 1);
end;
function Outer(n: Integer): Integer;
var acc: Integer;
  procedure Add(k: Integer);
  begin
    acc := acc + k * n;
  end;
begin
  acc := 0;
  Add(1); Add(2);
  Result := acc;
end;
begin
  if IsEven(10) and IsOdd(7) then Writeln('parity ok');
  Writeln(IntToStr(Fact(20)));
  Writeln(IntToStr(Outer(5)));
end.
// expect: parity ok
// expect: 2432902008176640000
// expect: 15
