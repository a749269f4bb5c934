// Plug-in classes: constructors, methods, properties, default property, Free, nil.
var L: TStrList; i: Integer; o: TObject;
begin
  L := TStrList.Create;
  L.Add('alpha');
  L.Add('beta');
  i := L.Add('gamma');
  Writeln(IntToStr(i) + ' ' + IntToStr(L.Count) + ' ' + L.Strings[1] + ' ' + L[2]);
  L[0] := 'ALPHA';
  L.Strings[1] := L.Strings[1] + '!';
  Writeln(L[0] + ' ' + L[1] + ' ' + IntToStr(L.IndexOf('gamma')));
  L.Text := 'x' + #10 + 'y';
  Writeln(IntToStr(L.Count) + L[1]);
  o := L;
  if o is TStrList then Writeln('is ok');
  Writeln(TStrList(o).Strings[0] + ' ' + (o as TStrList)[1] + ' ' + o.ClassName);
  if L <> nil then Writeln('assigned');
  L.Free;
  L := nil;
  if not Assigned(L) then Writeln('nil now');
end.
// expect: 2 3 beta gamma
// expect: ALPHA beta! 2
// expect: 2y
// expect: is ok
// expect: x y TStrList
// expect: assigned
// expect: nil now
