// An event property is read and its handler called, as Delphi does with
// List.OnChange(List); an empty event fails as any nil procedure does.
var L: TStringList; Seen: Integer;
procedure Changed(Sender: TObject);
begin
  Seen := Seen + 1;
  Writeln('changed ' + IntToStr(TStringList(Sender).Count));
end;
begin
  L := TStringList.Create;
  L.OnChange := @Changed;
  L.Add('x');
  L.OnChange(L);
  // expect: changed 1
  // expect: changed 1
  L.OnChange := nil;
  try
    L.OnChange(L);
  except
    Writeln('nil event: ' + ExceptionClassName);
  end;
  // expect: nil event: EAccessViolation
  Writeln(IntToStr(Seen));
  // expect: 2
  L.Free;
end.
