// Records as value, const and var parameters and as function results.
type TPoint = record X, Y: Integer; Name: string; end;
function MakePoint(x, y: Integer): TPoint;
begin
  Result.X := x; Result.Y := y; Result.Name := 'p' + IntToStr(x);
end;
procedure Grow(var p: TPoint);
begin
  p.X := p.X * 2; p.Name := p.Name + '!';
end;
procedure Touch(p: TPoint);
begin
  p.X := -1;
end;
function Sum(const p: TPoint): Integer;
begin
  Result := p.X + p.Y;
end;
var a: TPoint;
begin
  a := MakePoint(2, 5);
  Grow(a);
  Touch(a);
  Writeln(IntToStr(a.X) + ' ' + a.Name + ' ' + IntToStr(Sum(a)));
  with a do begin
    X := 100;
    Name := 'with';
  end;
  Writeln(IntToStr(a.X) + ' ' + a.Name);
end.
// expect: 4 p2! 9
// expect: 100 with
