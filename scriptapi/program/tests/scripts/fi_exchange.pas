// A thumbnail drawn on a bitmap's canvas, copied to the clipboard and
// back, both saved as PNG; a multi-page file with a locked page.
var
  B, Back, Page: TFIBitmap;
  Bmp: TBitmap;
  Multi: TFIMultiBitmap;
  X, Y, P, C: Integer;
begin
  B := TFIBitmap.Create(1, 320, 240, 8);
  for Y := 0 to 239 do
    for X := 0 to 319 do
      B.SetPixelIndex(X, Y, 255 * Ord(X >= 160));
  B.ConvertTo24Bits;
  B.MakeThumbnail(160, True, nil);
  Bmp := TBitmap.Create;
  Bmp.Width := 200;
  Bmp.Height := 150;
  Bmp.Canvas.Brush.Color := clBlue;
  Bmp.Canvas.FillRect(Rect(0, 0, 200, 150));
  B.Draw(Bmp.Canvas.Handle, 10, 10);
  Writeln(IntToHex(Bmp.Canvas.Pixels[5, 5], 6) + ' ' + IntToHex(Bmp.Canvas.Pixels[15, 15], 6) + ' ' + IntToHex(Bmp.Canvas.Pixels[160, 15], 6));
  // expect: FF0000 000000 FFFFFF
  B.DrawEx(Bmp.Canvas.Handle, 0, 0, 4, 4, 0, 0, 2, 2);
  Writeln(IntToHex(Bmp.Canvas.Pixels[3, 3], 6));
  // expect: 000000
  if B.ToClipboard(0) then Writeln('copied');
  // expect: copied
  Back := TFIBitmap.Create(1, 0, 0, 0);
  if Back.FromClipboard then Writeln(IntToStr(Back.Width) + 'x' + IntToStr(Back.Height));
  // expect: 160x120
  if B.SaveToFile(TestDir + '/thumb.png', 13, 0) and Back.SaveToFile(TestDir + '/back.png', 13, 0) then
    Writeln('both saved');
  // expect: both saved
  if Back.FromTBitmap(Bmp) then Writeln(IntToStr(Back.Width) + ' ' + IntToStr(Back.BitsPerPixel));
  // expect: 200 32
  Bmp.Free;

  Multi := TFIMultiBitmap.Create(False);
  if Multi.CreateBitmap(18, TestDir + '/pages.tif', 0) then
  begin
    Multi.AppendPage(B);
    Multi.AppendPage(Back);
    Multi.Close(0);
  end;
  if Multi.Open(TestDir + '/pages.tif', False, 0) then Writeln(IntToStr(Multi.PageCount));
  // expect: 2
  Page := TFIBitmap.Create(1, 0, 0, 0);
  Multi.LockPage(1, Page);
  P := -1;
  C := 10;
  if Multi.GetLockedPageNumbers(P, C) then Writeln(IntToStr(P) + ' ' + IntToStr(C));
  // expect: 1 1
  Multi.UnlockPage(Page, False);
  Multi.Free;
  Page.Free;
  Back.Free;
  B.Free;
end.
