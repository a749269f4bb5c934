// What a designator yields is called when it is a procedural value: array
// elements, record fields, function results, pointees and their combinations.
type
  TBinOp = function(A, B: Integer): Integer;
  TUnary = function(X: Integer): Integer;
  TShow = procedure(const S: string);
  TEntry = record Name: string; Handler: TUnary; end;
  PEntry = ^TEntry;
  TTable = record Ops: array[1..2] of TBinOp; end;
  TMaker = function: TUnary;
function Add(A, B: Integer): Integer; begin Result := A + B; end;
function Sub(A, B: Integer): Integer; begin Result := A - B; end;
function Twice(X: Integer): Integer; begin Result := X * 2; end;
function Square(X: Integer): Integer; begin Result := X * X; end;
procedure Show(const S: string); begin Writeln('show ' + S); end;
function GetHandler: TUnary; begin Result := @Square; end;
function PickOp(I: Integer): TBinOp;
begin
  if I = 0 then Result := @Add else Result := @Sub;
end;
function GetMaker: TMaker; begin Result := @GetHandler; end;
var
  Ops: array[0..1] of TBinOp;
  Table: array of TUnary;
  Rec: TEntry;
  Entries: array[1..2] of TEntry;
  Grid: TTable;
  Shows: array[0..0] of TShow;
  G: TEntry;
  P: PEntry;
  I: Integer;
begin
  Ops[0] := @Add; Ops[1] := @Sub;
  for I := 0 to 1 do Writeln(IntToStr(Ops[I](7, 3)));
  SetLength(Table, 2); Table[0] := @Twice; Table[1] := @Square;
  I := 1;
  Writeln(IntToStr(Table[I](10)));
  Writeln(IntToStr(Table[0](Table[1](3))));
  Rec.Handler := @Twice;
  Writeln(IntToStr(Rec.Handler(21)));
  Entries[2].Handler := @Square;
  Writeln(IntToStr(Entries[2].Handler(5)));
  Grid.Ops[2] := @Sub;
  Writeln(IntToStr(Grid.Ops[2](1, 10)));
  Writeln(IntToStr(GetHandler()(6)));
  Writeln(IntToStr(PickOp(1)(9, 4)));
  Writeln(IntToStr(GetMaker()()(4)));
  G.Handler := @Twice; P := @G;
  Writeln(IntToStr(P^.Handler(8)) + ' ' + IntToStr(P.Handler(9)));
  Shows[0] := @Show;
  Shows[0]('statement');
  Writeln(IntToStr((Ops[0])(1, 1)));
end.
// expect: 10
// expect: 4
// expect: 100
// expect: 18
// expect: 42
// expect: 25
// expect: -9
// expect: 36
// expect: 5
// expect: 16
// expect: 16 18
// expect: show statement
// expect: 2
