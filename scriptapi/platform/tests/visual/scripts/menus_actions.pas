// Menus built from actions and items; clicks and executes come back into
// the script.
var
  Owner: TComponent;
  List: TActionList;
  Act: TAction;
  Menu: TMainMenu;
  Pop: TPopupMenu;
  Item, Sub: TMenuItem;
  Log: TStringList;
  Key: Word;
  Shift: TShiftState;

procedure Saved(Sender: TObject);
begin
  Log.Add('execute ' + TComponent(Sender).Name);
end;

procedure Clicked(Sender: TObject);
begin
  Log.Add('click ' + TMenuItem(Sender).Caption);
end;

procedure ListExecute(Action: TBasicAction; var Handled: Boolean);
begin
  Log.Add('list sees ' + Action.Name);
  Handled := Action.Name = 'ActQuit';
end;

procedure Hinted(var HintStr: string; var CanShow: Boolean);
begin
  HintStr := HintStr + '!';
end;

begin
  Log := TStringList.Create;
  Owner := TComponent.Create(nil);
  List := TActionList.Create(Owner);
  Act := TAction.Create(Owner);
  Act.Name := 'ActSave';
  Act.Caption := 'Сохранить';
  Act.ShortCut := ShortCut(Ord('S'), [ssCtrl]);
  Act.OnExecute := @Saved;
  TContainedAction(Act).Index := 0;
  List.OnExecute := @ListExecute;
  Act.Category := 'File';
  Writeln(IntToStr(List.ActionCount) + ' ' + ShortCutToText(Act.ShortCut) + ' ' + Act.Category);
  // expect: 0 Ctrl+S File

  Menu := TMainMenu.Create(Owner);
  Item := TMenuItem.Create(Owner);
  Item.Action := Act;
  Menu.Items.Add(Item);
  Sub := NewItem('&Quit', TextToShortCut('Ctrl+Q'), False, True, @Clicked, 0, 'ItemQuit');
  Menu.Items.Add(Sub);
  Writeln(Item.Caption + ' ' + IntToStr(Menu.Items.Count) + ' ' + StripHotkey(Sub.Caption) + ' ' +
    GetHotkey(Sub.Caption) + ' ' + BoolToStr(Sub.GetParentMenu = Menu, True));
  // expect: Сохранить 2 Quit Q True
  Item.Click;
  Sub.Click;
  Menu.Items[1].Click;
  Writeln(Log.CommaText);
  // expect: "execute ActSave","click &Quit","click &Quit"

  Log.Clear;
  Item.Break := mbBarBreak;
  Item.AutoHotkeys := maManual;
  Item.AutoLineReduction := maAutomatic;
  if (Item.Break = mbBarBreak) and (Item.AutoHotkeys = maManual) and (Item.OnDrawItem = nil) and
    (Item.OnAdvancedDrawItem = nil) and (Item.OnMeasureItem = nil) then Writeln('item looks');
  // expect: item looks

  Act.OnHint := @Hinted;
  if Act.OnHint = @Hinted then Writeln('hint handler kept');
  // expect: hint handler kept

  ShortCutToKey(Act.ShortCut, Key, Shift);
  Writeln(IntToStr(Key) + ' ' + BoolToStr(ssCtrl in Shift, True) + ' ' + BoolToStr(ssAlt in Shift, True));
  // expect: 83 True False

  Pop := NewPopupMenu(Owner, 'Pop', paLeft, True, [NewItem('One', 0, False, True, @Clicked, 0, ''),
    NewLine, NewSubMenu('More', 0, 'SubMore', [NewItem('Two', 0, True, True, @Clicked, 0, '')], True)]);
  Writeln(IntToStr(Pop.Items.Count) + ' ' + BoolToStr(Pop.Items[1].IsLine, True) + ' ' +
    Pop.Items[2].Items[0].Caption + ' ' + BoolToStr(Pop.Items[2].Items[0].Checked, True));
  // expect: 3 True Two True
  Pop.Items[2].Items[0].Click;
  Writeln(Log.CommaText);
  // expect: "click Two"
  try
    Pop.Items[7].Click;
  except
    Writeln(ExceptionClassName + ': ' + ExceptionMessage);
  end;
  // expect: EMenuError: Menu index out of range
  try
    Menu.Items.Free;
  except
    Writeln(ExceptionClassName);
  end;
  // expect: EInvalidOperation
  Owner.Free;
  Log.Free;
end.
