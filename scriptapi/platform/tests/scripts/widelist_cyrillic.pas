// A UTF-16 list of genres: load, edit, save and read back, as the genre
// dialog's scripts do.
var
  L, Back: TWideStringList;
  S: TFileStream;
  I: Integer;
begin
  L := TWideStringList.Create;
  L.LoadFromFile(TestDir + '/genres.txt');
  Writeln(IntToStr(L.Count) + ' ' + L[0] + ' ' + L.Values['Классика']);
  // expect: 5 Рок Classical
  L.Delete(1);
  L.Insert(0, 'Шансон');
  L[L.Count - 1] := UpperCase(L[L.Count - 1]);
  L.Sorted := True;
  Writeln(L.CommaText);
  // Ё sorts as Е with an accent, before К.
  // expect: Джаз,"ЁЛОЧНЫЕ ПЕСНИ",Классика=Classical,Рок,Шансон
  if L.Find('Рок', I) then Writeln('Рок at ' + IntToStr(I));
  // expect: Рок at 3
  L.SaveToFile(TestDir + '/genres-new.txt');
  L.Free;

  S := TFileStream.Create(TestDir + '/genres-new.txt', fmOpenRead);
  Writeln(IntToStr(Ord(AutoDetectCharacterSet(S))) + ' ' + IntToStr(S.Position));
  // expect: 1 2
  S.Free;

  Back := TWideStringList.Create;
  Back.LoadFromFile(TestDir + '/genres-new.txt');
  for I := 0 to Back.Count - 1 do Writeln(Back[I]);
  // expect: Джаз
  // expect: ЁЛОЧНЫЕ ПЕСНИ
  // expect: Классика=Classical
  // expect: Рок
  // expect: Шансон
  Writeln(IntToStr(Back.AnsiStrings.Count) + ' ' + Back.AnsiStrings[2]);
  // expect: 5 Классика=Classical
  Back.Free;
end.
