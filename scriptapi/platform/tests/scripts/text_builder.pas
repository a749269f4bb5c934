// Building a post's text as catalogue scripts do: Format, number and date
// text, a string builder and a name=value list.
var
  B: TBufferedWideString;
  Info: TStringList;
  D: TDateTime;
  I: Integer;
begin
  Info := TStringList.Create;
  Info.Add('Artist=Кино');
  Info.Add('Album=Группа крови');
  Info.Add('Year=1988');
  B := TBufferedWideString.Create;
  B.AddString(Format('%s - %s (%s)', [Info.Values['Artist'], Info.Values['Album'], Info.Values['Year']]));
  B.AddChar(#13); B.AddChar(#10);
  for I := 1 to 3 do
    B.AddString(Format('%.2d. Track %d%s', [I, I, #13#10]));
  D := EncodeDate(1988, 1, 5);
  B.AddString('Released: ' + FormatDateTime('yyyy-mm-dd', D));
  Writeln(B.Value);
  // expect: Кино - Группа крови (1988)
  // expect: 01. Track 1
  // expect: 02. Track 2
  // expect: 03. Track 3
  // expect: Released: 1988-01-05
  Writeln(IntToStr(Length(B.Value)) + ' ' + IntToStr(StrToIntDef(Info.Values['Year'], 0) + 1));
  // expect: 87 1989
  B.Free;
  Info.Free;
end.
