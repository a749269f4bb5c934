// Interface to interface: "as" and Supports ask the object (QueryInterface).
var A, A2: IToyA; B: IToyB; U: IUnknown;
begin
  A := MakeToy;
  B := A as IToyB;
  Writeln(IntToStr(B.Twice(21)));
  U := B;                        // to an ancestor: no asking
  A2 := U as IToyA;
  Writeln(A2.Name);
  if Supports(A, IToyB) then Writeln('A supports IToyB');
  if not Supports(A, IToyC) then Writeln('A does not support IToyC');
  A2 := nil;
  if Supports(B, IToyA, A2) then Writeln('through Supports: ' + A2.Name);
  B := nil;
  B := B as IToyB;               // nil stays nil
  if B = nil then Writeln('nil as IToyB is nil');
end.
// expect: 42
// expect: toy
// expect: A supports IToyB
// expect: A does not support IToyC
// expect: through Supports: toy
// expect: nil as IToyB is nil
