// A settings page built as a catalogue script builds one: a page control
// whose tabs are hidden and whose pages the script switches itself, a tree
// of sections read from a file, a calendar and a number with an up-down.
// The form's picture goes to comctrls_settings.bmp in the current folder.
var
  F: TForm;
  PC: TPageControl;
  General, Sections, Dates: TTabSheet;
  Tree: TTreeView;
  Cal: TMonthCalendar;
  Count: TTabSheet;
  Bar: TStatusBar;
  Up: TUpDown;
  Lines: TStringList;
  Picture: TBitmap;
  Node: TTreeNode;
  S: WideString;
  I: Integer;

function NewSheet(const Caption: WideString): TTabSheet;
begin
  Result := TTabSheet.Create(F);
  Result.Caption := Caption;
  Result.PageControl := PC;
  Result.TabVisible := False;
end;

begin
  F := TForm.Create(nil);
  F.Caption := 'Настройки';
  F.ClientWidth := 420;
  F.ClientHeight := 300;
  PC := TPageControl.Create(F);
  PC.Parent := F;
  PC.Align := alClient;
  General := NewSheet('Общие');
  Sections := NewSheet('Разделы');
  Dates := NewSheet('Даты');

  Count := TTabSheet.Create(F);
  Count.Parent := General;
  Count.SetBounds(10, 10, 80, 24);
  Up := TUpDown.Create(F);
  Up.Parent := General;
  Up.Min := 1;
  Up.Max := 20;
  Up.Associate := Count;
  Up.Position := 5;

  Lines := TStringList.Create;
  Lines.Add('Раздачи');
  Lines.Add(#9'Фильмы');
  Lines.Add(#9#9'Новинки');
  Lines.Add(#9'Музыка');
  Lines.Add('Форумы');
  Lines.SaveToFile('comctrls_sections.txt');
  Lines.Free;
  Tree := TTreeView.Create(F);
  Tree.Parent := Sections;
  Tree.Align := alClient;
  Tree.LoadFromFile('comctrls_sections.txt');
  Tree.FullExpand;
  Node := Tree.Items.GetFirstNode;
  S := '';
  while Node <> nil do begin
    S := S + IntToStr(Node.Level) + Node.Text + ' ';
    Node := Node.GetNext;
  end;
  Writeln(IntToStr(Tree.Items.Count) + ': ' + S);
  Tree.Selected := Tree.Items[2];

  Cal := TMonthCalendar.Create(F);
  Cal.Parent := Dates;
  Cal.SetBounds(10, 10, 260, 180);
  Cal.Date := EncodeDate(2026, 12, 16);

  Bar := TStatusBar.Create(F);
  Bar.Parent := F;
  Bar.Panels.Add.Width := 200;
  Bar.Panels.Add.Text := 'Вкладки скрыты';
  S := '';
  for I := 0 to PC.PageCount - 1 do
    S := S + IntToStr(PC.Pages[I].TabIndex) + ' ';
  Writeln(S + 'tabs');
  F.Show;
  PC.ActivePage := Sections;
  Application.ProcessMessages;
  Writeln(PC.ActivePage.Caption + ' ' + IntToStr(PC.ActivePageIndex) + ' ' + IntToStr(PC.TabIndex));
  PC.ActivePageIndex := 0;
  Up.Position := Up.Position + 3;
  Writeln(Count.Caption + ' ' + IntToStr(Up.Position));
  Bar.Panels[0].Text := 'Количество: ' + Count.Caption;
  PC.ActivePage := Dates;
  Writeln(FormatDateTime('dd.mm.yyyy', Cal.Date));
  PC.ActivePage := Sections;
  Application.ProcessMessages;
  Picture := F.GetFormImage;
  Picture.SaveToFile('comctrls_settings.bmp');
  Writeln('picture ' + BoolToStr((Picture.Width > 400) and (Picture.Height > 280), True));
  Picture.Free;
  F.Free;
end.
