// A picture control on a form: it belongs to its owner, loads a file, clears
// and keeps its two flags; it is a graphic control, so it has bounds.
var
  F: TForm;
  I: TImageEx;
  B: TFIBitmap;
begin
  B := TFIBitmap.Create(1, 400, 300, 24);
  if B.SaveToFile(TestDir + '/picture.png', 13, 0) then Writeln('saved');
  // expect: saved
  B.Free;
  F := TForm.Create(nil);
  I := TImageEx.Create(F);
  I.Parent := F;
  I.SetBounds(0, 0, 250, 200);
  Writeln(BoolToStr(I.Clickable, True) + ' ' + BoolToStr(I.DrawFrame, True));
  // expect: False False
  I.Clickable := True;
  I.DrawFrame := True;
  Writeln(BoolToStr(I.Clickable, True) + ' ' + BoolToStr(I.DrawFrame, True));
  // expect: True True
  I.LoadFromFile(TestDir + '/picture.png');
  I.LoadFromFile(TestDir + '/missing.png');
  I.Clear;
  I.LoadFromFile('');
  Writeln(IntToStr(I.Width) + 'x' + IntToStr(I.Height) + ' ' + BoolToStr(I is TGraphicControl, True));
  // expect: 250x200 True
  F.Free;
  Writeln('freed with its owner');
  // expect: freed with its owner
end.
