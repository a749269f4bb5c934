// An OnChange handler that changes its list again re-enters the script from
// the list at every level: the nesting ends in a Stack overflow that the
// script catches, and the list is still usable afterwards.
var
  L: TStringList;
  Depth: Integer;

procedure Changed(Sender: TObject);
begin
  Depth := Depth + 1;
  L.Add('x');
end;

begin
  L := TStringList.Create;
  L.OnChange := @Changed;
  try
    L.Add('a');
  except
    Writeln(ExceptionClassName + ': ' + ExceptionMessage);
  end;
  // expect: EStackOverflow: Stack overflow
  if Depth >= 100 then Writeln('deep enough');
  // expect: deep enough
  L.OnChange := nil;
  L.Clear;
  L.Add('b');
  Writeln(L[0] + ' ' + IntToStr(L.Count));
  // expect: b 1
  L.Free;
end.
