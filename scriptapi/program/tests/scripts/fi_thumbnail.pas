// A thumbnail as catalogue scripts make them: a generated picture saved as
// JPEG with the format code given as a number, loaded back, reduced to 160
// pixels, rescaled with Lanczos3 (filter 5) and saved as PNG.
var
  B, T: TFIBitmap;
  X, Y: Integer;
  Name: string;
begin
  B := TFIBitmap.Create(1, 320, 240, 8);
  for Y := 0 to 239 do
    for X := 0 to 319 do
      B.SetPixelIndex(X, Y, (X + Y) mod 256);
  // A palette bitmap reports the colours of its palette.
  Writeln(IntToStr(B.ColorsUsed) + ' ' + IntToStr(B.BitsPerPixel) + ' ' + IntToStr(B.PaletteSize));
  // expect: 256 8 1024
  if B.IsGrayScale and B.ConvertTo24Bits then Writeln('grey, then 24 bits');
  // expect: grey, then 24 bits
  Name := TestDir + '/картинка.jpg';
  if B.SaveToFile(Name, 2, 0) then Writeln('saved');
  // expect: saved
  Writeln(IntToStr(Informer.GetFileTypeFromFile(Name)));
  // expect: 2
  B.Clear(False);
  if B.LoadFromFile(Name, 0) then Writeln(IntToStr(B.Width) + 'x' + IntToStr(B.Height));
  // expect: 320x240
  T := TFIBitmap.Create(1, 0, 0, 0);
  if B.MakeThumbnail(160, True, T) then Writeln(IntToStr(T.Width) + 'x' + IntToStr(T.Height));
  // expect: 160x120
  if B.Rescale(100, 75, 5, nil) then Writeln(IntToStr(B.Width) + 'x' + IntToStr(B.Height));
  // expect: 100x75
  if T.SaveToFile(TestDir + '/thumb.png', -1, 0) then
    Writeln(IntToStr(Informer.GetFileTypeFromFile(TestDir + '/thumb.png')));
  // expect: 13
  // FreeImage's own failures come back: GIF cannot store 24 bits.
  if not T.SaveToFile(TestDir + '/thumb.gif', 25, 0) then Writeln('no GIF');
  // expect: no GIF
  T.Free;
  B.Free;
end.
