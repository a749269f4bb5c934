// A pointer type may name a record declared after it in the same block.
type
  PNode = ^TNode;
  TNode = record Value: Integer; Next: PNode; end;
var A, B, C: TNode; P: PNode; Sum: Integer;
begin
  A.Value := 1; B.Value := 2; C.Value := 3;
  A.Next := @B; B.Next := @C; C.Next := nil;
  P := @A;
  while P <> nil do begin
    Sum := Sum * 10 + P^.Value;
    P := P^.Next;
  end;
  Writeln(IntToStr(Sum));
end.
// expect: 123
