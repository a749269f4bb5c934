// An element whose address outlives its expression (a var argument, a with
// record) keeps its array alive: code that empties or resizes the array
// meanwhile writes into the old elements, never into freed memory.
type TR = record X: Integer; S: string; end;
var A: array of TR; B: array of array of Integer;
procedure EmptyThenSet(var R: TR); begin SetLength(A, 0); R.X := 1; R.S := 'x' + IntToStr(R.X); end;
procedure GrowThenSet(var I: Integer); begin SetLength(A, 1000); I := 5; end;
procedure DropInner(var I: Integer); begin SetLength(B, 0); I := 7; end;
procedure ShowConst(const R: TR); begin SetLength(A, 0); Writeln(R.S + IntToStr(R.X)); end;
function Drop: Integer; begin SetLength(B, 0); Result := 1; end;
begin
  SetLength(A, 1);
  EmptyThenSet(A[0]);
  Writeln(IntToStr(Length(A)));
  SetLength(A, 1);
  A[0].X := 3;
  GrowThenSet(A[0].X);
  Writeln(IntToStr(Length(A)) + ' ' + IntToStr(A[0].X));
  SetLength(A, 1);
  with A[0] do begin
    SetLength(A, 0);
    X := 2;
    S := 'gone';
  end;
  Writeln(IntToStr(Length(A)));
  SetLength(B, 2); SetLength(B[1], 3);
  DropInner(B[1][2]);
  Writeln(IntToStr(Length(B)));
  SetLength(A, 1); A[0].S := 'const' + ' '; A[0].X := 4;
  ShowConst(A[0]);
  // Inc takes the amount first, then the variable's address.
  SetLength(B, 1); SetLength(B[0], 1);
  try Inc(B[0][0], Drop); except Writeln(ExceptionClassName); end;
end.
// expect: 0
// expect: 1000 3
// expect: 0
// expect: 0
// expect: const 4
// expect: ERangeError
