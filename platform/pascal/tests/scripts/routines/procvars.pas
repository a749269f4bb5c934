// Procedural types: @Proc, calling through variables, nil checks.
type TFunc = function(X: Integer): Integer;
function Double_(X: Integer): Integer; begin Result := X * 2; end;
function Square(X: Integer): Integer; begin Result := X * X; end;
function Apply(F: TFunc; V: Integer): Integer;
begin
  Result := F(V);
end;
var f: TFunc;
begin
  f := @Double_;
  Writeln(IntToStr(f(21)));
  f := Square;
  Writeln(IntToStr(Apply(f, 7)) + ' ' + IntToStr(Apply(@Double_, 4)));
  f := nil;
  if not Assigned(f) then Writeln('nil');
end.
// expect: 42
// expect: 49 8
// expect: nil
