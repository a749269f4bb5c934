// A metafile recorded through its canvas, drawn on a bitmap, saved and read.
var
  M, M2: TMetafile;
  MC: TMetafileCanvas;
  B: TBitmap;
  G: TGraphic;
  P: TPicture;
begin
  M := TMetafile.Create;
  M.SetSize(10, 10);
  MC := TMetafileCanvas.CreateWithComment(M, 0, 'Kestrune', 'square');
  MC.Brush.Color := clBlue;
  MC.FillRect(Rect(0, 0, 10, 10));
  MC.Free;
  Writeln(M.CreatedBy + ' ' + M.Description + ' ' + IntToStr(M.Width));
  // expect: Kestrune square 10
  B := TBitmap.Create;
  B.SetSize(20, 20);
  B.Canvas.Brush.Color := clWhite;
  B.Canvas.FillRect(Rect(0, 0, 20, 20));
  B.Canvas.StretchDraw(Rect(0, 0, 20, 20), M);
  Writeln(IntToHex(B.Canvas.Pixels[15, 15], 6));
  // expect: FF0000
  M.SaveToFile(TestDir + '/square.pic');
  G := TMetafile.Create;
  G.LoadFromFile(TestDir + '/square.pic');
  Writeln(IntToStr(G.Width) + ' ' + BoolToStr(G.Empty, True));
  // expect: 10 False
  M2 := TMetafile.Create;
  try
    M2.LoadFromFile(TestDir + '/square.pic.missing');
  except
    Writeln(ExceptionClassName);
  end;
  // expect: EFOpenError
  P := TPicture.Create;
  P.Metafile := M;
  Writeln(IntToStr(P.Width) + ' ' + P.Metafile.CreatedBy + ' ' + BoolToStr(P.Graphic is TMetafile, True));
  // expect: 10 Kestrune True
  P.Bitmap.Width := 3;
  P.Metafile.SetSize(4, 4);
  Writeln(IntToStr(P.Width) + ' ' + P.Metafile.CreatedBy);
  // expect: 4 
  P.Free;
  G.Free;
  M2.Free;
  M.Free;
  B.Free;
end.
