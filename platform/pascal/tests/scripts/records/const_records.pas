// Typed record constants, alone and inside array constants.
type
  TPoint = record X, Y: Integer; end;
  TNamed = record Name: string; Pos: TPoint; end;
const
  Origin: TPoint = (X: 0; Y: 5);
  Items: array[0..1] of TNamed = ((Name: 'a'; Pos: (X: 1; Y: 2)), (Name: 'b'; Pos: (X: 3; Y: 4)));
begin
  Writeln(IntToStr(Origin.Y) + ' ' + Items[1].Name + IntToStr(Items[1].Pos.X + Items[0].Pos.Y));
end.
// expect: 5 b5
