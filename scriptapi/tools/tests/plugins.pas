// ksrun declares and binds the import plug-ins: TStringList comes from the
// Classes plug-in and is not part of the bare language.
var L: TStringList;
begin
  L := TStringList.Create;
  try
    L.Sorted := True;
    L.Add('b');
    L.Add('a');
    Writeln(L.CommaText);
  finally
    L.Free;
  end;
end.
