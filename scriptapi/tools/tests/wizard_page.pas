// A wizard page as catalogue scripts build them: a header panel, a radio
// group on a side panel with a splitter beside it, and on the page every
// standard control, a shape, a paint box, an image and a bevel. A timer
// reads everything back while ShowModal waits, saves the form's image as
// wizard_page.bmp in the working folder, reports each control's rectangle
// in the form's client area (with the colour inside it that shows the
// control is there, or -1, and whether it draws a caption) and ends the
// modal loop. The test's checker compares the image with the report.
var
  F: TForm;
  Header, Side, Body: TPanel;
  Choice: TRadioGroup;
  Split: TSplitter;
  NameLabel: TLabel;
  NameEdit: TEdit;
  Notes: TMemo;
  Kind: TComboBox;
  Files: TListBox;
  Remember: TCheckBox;
  Group: TGroupBox;
  OptionA, OptionB: TRadioButton;
  Browse: TButton;
  Info: TStaticText;
  Scroll: TScrollBar;
  Mark: TShape;
  Paint: TPaintBox;
  Picture: TImage;
  Line: TBevel;
  Ticker: TTimer;
  Ticks: Integer;

procedure PaintBoxPaint(Sender: TObject);
begin
  Paint.Canvas.Brush.Color := clRed;
  Paint.Canvas.FillRect(Rect(0, 0, Paint.Width, Paint.Height));
end;

procedure Report(C: TControl; Inside: TColor; Captioned: Boolean);
var P: TPoint;
begin
  P := C.ClientToParent(Point(0, 0), F);
  Writeln('rect ' + C.Name + ' ' + IntToStr(P.X) + ' ' + IntToStr(P.Y) + ' ' +
    IntToStr(C.Width) + ' ' + IntToStr(C.Height) + ' ' + IntToStr(Inside) + ' ' +
    BoolToStr(Captioned, True));
end;

procedure Tick(Sender: TObject);
var Image: TBitmap;
begin
  Ticks := Ticks + 1;
  if Ticks < 3 then Exit; // let the page paint first
  Ticker.Enabled := False;
  // What the user would have filled, read back.
  Writeln('edit ' + NameEdit.Text);
  Writeln('memo ' + IntToStr(Notes.Lines.Count) + ' ' + Notes.Lines[1]);
  Writeln('combo ' + Kind.Text + ' ' + IntToStr(Kind.ItemIndex));
  Writeln('list ' + IntToStr(Files.Items.Count) + ' ' + Files.Items[Files.ItemIndex]);
  Writeln('check ' + BoolToStr(Remember.Checked, True) + ' radio ' + BoolToStr(OptionB.Checked, True));
  Writeln('choice ' + IntToStr(Choice.ItemIndex) + ' ' + Choice.Items[Choice.ItemIndex]);
  Writeln('scroll ' + IntToStr(Scroll.Position));
  Image := F.GetFormImage;
  Writeln('image ' + IntToStr(Image.Width) + 'x' + IntToStr(Image.Height) + ' ' +
    IntToStr(F.ClientWidth) + 'x' + IntToStr(F.ClientHeight));
  Image.SaveToFile('wizard_page.bmp');
  Image.Free;
  Report(Header, clBtnFace, True);
  Report(Choice, -1, True);
  Report(Split, -1, False);
  Report(NameLabel, -1, True);
  Report(NameEdit, clWindow, True);
  Report(Notes, clWindow, True);
  Report(Kind, -1, True);
  Report(Files, clWindow, True);
  Report(Remember, -1, True);
  Report(Group, -1, True);
  Report(OptionA, -1, True);
  Report(OptionB, -1, True);
  Report(Browse, -1, True);
  Report(Info, -1, True);
  Report(Scroll, -1, False);
  Report(Mark, clLime, False);
  Report(Paint, clRed, False);
  Report(Picture, clBlue, False);
  Report(Line, -1, False);
  F.ModalResult := mrOk;
end;

function Make(C: TControl; Parent: TWinControl; const Name: string; L, T, W, H: Integer): TControl;
begin
  C.Name := Name;
  C.Parent := Parent;
  C.SetBounds(L, T, W, H);
  Result := C;
end;

begin
  F := TForm.Create(nil);
  F.Caption := 'Мастер публикации';
  F.ClientWidth := 640;
  F.ClientHeight := 400;
  F.Position := poScreenCenter;

  Header := TPanel(Make(TPanel.Create(F), F, 'Header', 0, 0, 640, 40));
  Header.Align := alTop;
  Header.Caption := 'Шаг 2 из 3: параметры раздачи';
  Side := TPanel(Make(TPanel.Create(F), F, 'Side', 0, 40, 160, 360));
  Side.Align := alLeft;
  Side.Caption := '';
  Split := TSplitter(Make(TSplitter.Create(F), F, 'Split', 160, 40, 4, 360));
  Split.Align := alLeft;
  Split.Beveled := True;
  Body := TPanel(Make(TPanel.Create(F), F, 'Body', 170, 40, 470, 360));
  Body.Align := alClient;
  Body.Caption := '';
  Body.BevelOuter := bvNone;

  Choice := TRadioGroup(Make(TRadioGroup.Create(F), Side, 'Choice', 8, 8, 144, 120));
  Choice.Caption := 'Раздел';
  Choice.Items.Add('Музыка');
  Choice.Items.Add('Фильмы');
  Choice.Items.Add('Книги');
  Choice.ItemIndex := 1;

  NameLabel := TLabel(Make(TLabel.Create(F), Body, 'NameLabel', 8, 12, 60, 16));
  NameLabel.Caption := 'Название:';
  NameEdit := TEdit(Make(TEdit.Create(F), Body, 'NameEdit', 80, 8, 200, 24));
  NameEdit.Text := 'Альбом';
  Notes := TMemo(Make(TMemo.Create(F), Body, 'Notes', 8, 40, 272, 64));
  Notes.Lines.Add('Первая строка');
  Notes.Lines.Add('Вторая строка');
  Kind := TComboBox(Make(TComboBox.Create(F), Body, 'Kind', 8, 112, 272, 24));
  Kind.Style := csDropDownList;
  Kind.Items.Add('FLAC');
  Kind.Items.Add('MP3');
  Kind.ItemIndex := 1;
  Files := TListBox(Make(TListBox.Create(F), Body, 'Files', 8, 144, 130, 80));
  Files.Items.Add('01 Начало.flac');
  Files.Items.Add('02 Конец.flac');
  Files.ItemIndex := 0;
  Remember := TCheckBox(Make(TCheckBox.Create(F), Body, 'Remember', 150, 144, 130, 20));
  Remember.Caption := 'Запомнить';
  Remember.Checked := True;
  Group := TGroupBox(Make(TGroupBox.Create(F), Body, 'Group', 300, 8, 160, 96));
  Group.Caption := 'Качество';
  OptionA := TRadioButton(Make(TRadioButton.Create(F), Group, 'OptionA', 10, 28, 140, 20));
  OptionA.Caption := 'Обычное';
  OptionB := TRadioButton(Make(TRadioButton.Create(F), Group, 'OptionB', 10, 56, 140, 20));
  OptionB.Caption := 'Высокое';
  OptionB.Checked := True;
  Browse := TButton(Make(TButton.Create(F), Body, 'Browse', 300, 112, 100, 28));
  Browse.Caption := 'Обзор...';
  Info := TStaticText(Make(TStaticText.Create(F), Body, 'Info', 150, 176, 130, 20));
  Info.Caption := 'Всего: 2 файла';
  Scroll := TScrollBar(Make(TScrollBar.Create(F), Body, 'Scroll', 8, 236, 272, 17));
  Scroll.SetParams(30, 0, 100);
  Mark := TShape(Make(TShape.Create(F), Body, 'Mark', 300, 160, 40, 40));
  Mark.Shape := stCircle;
  Mark.Brush.Color := clLime;
  Paint := TPaintBox(Make(TPaintBox.Create(F), Body, 'Paint', 350, 160, 40, 40));
  Paint.OnPaint := @PaintBoxPaint;
  Picture := TImage(Make(TImage.Create(F), Body, 'Picture', 400, 160, 40, 40));
  Picture.Canvas.Brush.Color := clBlue;
  Picture.Canvas.FillRect(Rect(0, 0, 40, 40));
  Line := TBevel(Make(TBevel.Create(F), Body, 'Line', 8, 270, 450, 2));
  Line.Shape := bsTopLine;

  Ticker := TTimer.Create(F);
  Ticker.Interval := 50;
  Ticker.OnTimer := @Tick;
  Writeln('modal ' + IntToStr(F.ShowModal));
  F.Free;
end.
