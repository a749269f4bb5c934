// Options read from an ini file with Cyrillic names; writes last only as
// long as the object.
var
  Ini: TIniFile;
begin
  Ini := TIniFile.Create(TestDir + '/options.ini');
  try
    Writeln(Ini.ReadString('общие', 'ИМЯ', '?'));
    // expect: Вася Пупкин
    Writeln(IntToStr(Ini.ReadInteger('Общие', 'Размер', 0)) + ' ' + BoolToStr(Ini.ReadBool('Общие', 'Включено', False), True));
    // expect: 16 True
    if Ini.SectionExists('Пусто') and not Ini.ValueExists('Пусто', 'x') then Writeln('empty section');
    // expect: empty section
    Ini.WriteInteger('Общие', 'Размер', 32);
    Writeln(IntToStr(Ini.ReadInteger('Общие', 'Размер', 0)));
    // expect: 32
  finally
    Ini.Free;
  end;
  Ini := TIniFile.Create(TestDir + '/options.ini');
  Writeln(IntToStr(Ini.ReadInteger('Общие', 'Размер', 0)));
  // expect: 16
  Ini.Free;
end.
