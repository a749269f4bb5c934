// Variants mixing numbers and strings, in records and arrays, as parameters.
type TBox = record V: Variant; Name: string; end;
function Describe(const V: Variant): string;
begin
  case VarType(V) of
    varInteger: Result := 'int ' + IntToStr(V);
    varDouble: Result := 'double';
    varString: Result := 'string ' + V;
  else
    Result := 'other ' + IntToStr(VarType(V));
  end;
end;
var a: array of Variant; box, copy_: TBox; v: Variant; i: Integer;
begin
  SetLength(a, 3);
  a[0] := 7; a[1] := 2.5; a[2] := 'txt';
  for i := 0 to 2 do Writeln(Describe(a[i]));
  box.V := 'inside';
  box.Name := 'b';
  copy_ := box;
  box.V := 1;
  Writeln(Describe(copy_.V) + ' ' + Describe(box.V));
  v := '10';
  v := v + 5;
  Writeln(Describe(v));
  v := 'a';
  v := v + 'b';
  Writeln(Describe(v));
  if Variant(3) = 3 then Writeln('equal');
end.
// expect: int 7
// expect: double
// expect: string txt
// expect: string inside int 1
// expect: int 15
// expect: string ab
// expect: equal
