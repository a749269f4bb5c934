// A form as catalogue scripts build their windows: a main menu and a pop-up
// menu, an action list whose action has a shortcut, a frame along the top
// and a wheel-scrolling scroll box filling the rest with a frame on its
// left. The aligned bounds at two client sizes, then ShowModal, which the
// action's shortcut (Ctrl+O, pressed by the test) ends with mrOk.
var
  F: TForm;
  Menu: TMainMenu;
  Popup: TPopupMenu;
  FileItem, OkItem, CopyItem: TMenuItem;
  Actions: TActionList;
  OkAction: TAction;
  Header, Side: TFrame;
  Box: TScrollBoxEx;
  R: Integer;

procedure OkExecute(Sender: TObject);
begin
  Writeln('executed ' + TComponent(Sender).Name);
  F.ModalResult := mrOk;
end;

procedure FormShown(Sender: TObject);
begin
  Writeln('shown ' + BoolToStr(F.Visible, True));
end;

procedure Bounds(const Name: string; C: TControl);
begin
  Writeln(Name + ' ' + IntToStr(C.Left) + ',' + IntToStr(C.Top) + ' ' +
    IntToStr(C.Width) + 'x' + IntToStr(C.Height));
end;

procedure Layout;
begin
  Bounds('header', Header);
  Bounds('box', Box);
  Bounds('side', Side);
end;

begin
  F := TForm.Create(nil);
  F.Caption := 'Проверка';
  F.Position := poScreenCenter;
  F.OnShow := @FormShown;

  Actions := TActionList.Create(F);
  OkAction := TAction.Create(Actions);
  OkAction.Name := 'OkAction';
  OkAction.Caption := '&OK';
  OkAction.ShortCut := ShortCut(Ord('O'), [ssCtrl]);
  OkAction.OnExecute := @OkExecute;

  Menu := TMainMenu.Create(F);
  FileItem := TMenuItem.Create(Menu);
  FileItem.Caption := '&File';
  Menu.Items.Add(FileItem);
  OkItem := TMenuItem.Create(Menu);
  OkItem.Action := OkAction;
  FileItem.Add(OkItem);
  F.Menu := Menu;

  Popup := TPopupMenu.Create(F);
  CopyItem := TMenuItem.Create(Popup);
  CopyItem.Caption := 'Copy';
  Popup.Items.Add(CopyItem);
  F.PopupMenu := Popup;

  Header := TFrame.Create(F);
  Header.Parent := F;
  Header.Align := alTop;
  Header.Height := 40;
  Box := TScrollBoxEx.Create(F);
  Box.Parent := F;
  Box.Align := alClient;
  Box.BorderStyle := bsNone;
  Side := TFrame.Create(F);
  Side.Parent := Box;
  Side.Align := alLeft;
  Side.Width := 120;

  F.ClientWidth := 400;
  F.ClientHeight := 300;
  Layout;
  F.ClientWidth := 600;
  F.ClientHeight := 200;
  Layout;
  Writeln(OkItem.Caption + ' ' + ShortCutToText(OkItem.ShortCut) + ' ' +
    IntToStr(F.Menu.Items.Count) + ' ' + IntToStr(F.PopupMenu.Items.Count));

  R := F.ShowModal;
  Writeln('modal result ' + IntToStr(R) + ' ' + BoolToStr(R = mrOk, True));
  F.Free;
end.
