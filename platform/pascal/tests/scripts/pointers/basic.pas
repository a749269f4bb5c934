// Typed pointers to globals: @, ^ for reading and writing, records through
// P^.Field (and P.Field), Pointer to and from typed pointers, comparison, nil.
type
  PInt = ^Integer;
  TPoint = record X, Y: Integer; Name: string; end;
  PPoint = ^TPoint;
  PStr = ^string;
var
  N, M: Integer; P, Q: PInt; Pt: TPoint; PP: PPoint; Raw: Pointer;
  S: string; PS: PStr; Arr: array[1..3] of Integer;
procedure Twice(Ptr: PInt);
begin
  Ptr^ := Ptr^ * 2;
end;
begin
  N := 21;
  P := @N;
  Twice(P);
  Writeln(IntToStr(N) + ' ' + IntToStr(P^));
  PP := @Pt;
  PP^.X := 3;
  PP.Y := 4;
  PP^.Name := 'pt';
  Writeln(IntToStr(Pt.X) + ',' + IntToStr(Pt.Y) + ' ' + Pt.Name);
  P := @Pt.Y;
  Inc(P^);
  Writeln(IntToStr(Pt.Y));
  Arr[2] := 7;
  P := @Arr[2];
  P^ := P^ + 1;
  Writeln(IntToStr(Arr[2]));
  PS := @S;
  PS^ := 'through a pointer';
  Writeln(S);
  Raw := @M;
  Q := Raw;
  Q^ := 5;
  Writeln(IntToStr(M));
  Q := @M;
  if (P <> Q) and (Q = Raw) and Assigned(Q) then Writeln('compare');
  Q := nil;
  if Q = nil then Writeln('nil');
  Raw := @Pt;
  PP := Raw;
  Writeln(PP^.Name);
end.
// expect: 42 42
// expect: 3,4 pt
// expect: 5
// expect: 8
// expect: through a pointer
// expect: 5
// expect: compare
// expect: nil
// expect: pt
