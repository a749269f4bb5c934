// Records: fields, nesting, copies are values, strings and arrays inside.
type
  TPoint = record X, Y: Integer; end;
  TItem = record
    Name: string;
    Pos: TPoint;
    Tags: array of string;
    Grid: array[0..2] of Integer;
  end;
var a, b: TItem; p: TPoint;
begin
  a.Name := 'first';
  a.Pos.X := 3; a.Pos.Y := 4;
  SetLength(a.Tags, 2);
  a.Tags[0] := 't0'; a.Tags[1] := 't1';
  a.Grid[2] := 9;
  b := a;
  b.Name := 'second';
  b.Pos.X := 30;
  b.Grid[2] := 90;
  Writeln(a.Name + ' ' + IntToStr(a.Pos.X) + ' ' + IntToStr(a.Grid[2]) + ' ' + a.Tags[1]);
  Writeln(b.Name + ' ' + IntToStr(b.Pos.X) + ' ' + IntToStr(b.Grid[2]) + ' ' + IntToStr(Length(b.Tags)));
  p := a.Pos;
  p.Y := p.Y * 10;
  Writeln(IntToStr(p.Y) + ' ' + IntToStr(a.Pos.Y));
end.
// expect: first 3 9 t1
// expect: second 30 90 2
// expect: 40 4
