// Local strings, wide strings and dynamic arrays edited in place (SetLength,
// Delete, Insert, an element assignment), value parameters edited the same
// way, and locals handed to native var and out parameters.
procedure Edit(S: string; W: WideString);
var
  t: string;
  u: WideString;
  a: array of Integer;
  v: Variant;
  seen: string;
begin
  t := 'abcdef';
  Delete(t, 2, 2);
  Insert('XY', t, 1);
  t[3] := '-';
  SetLength(t, 5);
  u := W;
  u[1] := 'W';
  Delete(u, 2, 1);
  S[1] := 's';
  SetLength(a, 3);
  a[0] := 1; a[1] := -2; a[2] := 3;
  ToyNegate(a);
  seen := ToyOut(t, v);
  Writeln(seen + ' ' + t + ' ' + u + ' ' + S + ' ' +
          IntToStr(a[0]) + IntToStr(a[1]) + IntToStr(a[2]));
end;
begin
  Edit('param', 'wide');
end.
// expect: S='' V=0 native Wde saram -12-3
