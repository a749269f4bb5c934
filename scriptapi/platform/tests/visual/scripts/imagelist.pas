// Image lists: adding bitmaps, drawing them on a canvas, index errors.
var
  Images: TCustomImageList;
  B, Target: TBitmap;
  N: Integer;
begin
  Images := TCustomImageList.CreateSize(4, 4);
  B := TBitmap.Create;
  B.SetSize(8, 4);
  B.Canvas.Brush.Color := clRed;
  B.Canvas.FillRect(Rect(0, 0, 4, 4));
  B.Canvas.Brush.Color := clBlue;
  B.Canvas.FillRect(Rect(4, 0, 8, 4));
  N := Images.Add(B, nil);
  Writeln(IntToStr(N) + ' ' + IntToStr(Images.Count) + ' ' + IntToStr(Images.Width));
  // expect: 0 2 4
  Target := TBitmap.Create;
  Target.SetSize(10, 10);
  Target.Canvas.Brush.Color := clWhite;
  Target.Canvas.FillRect(Rect(0, 0, 10, 10));
  Images.Draw(Target.Canvas, 2, 2, 1, True);
  Writeln(IntToHex(Target.Canvas.Pixels[3, 3], 6) + ' ' + IntToHex(Target.Canvas.Pixels[8, 8], 6));
  // expect: FF0000 FFFFFF
  Images.Move(1, 0);
  Images.Draw(Target.Canvas, 0, 0, 1, True);
  Writeln(IntToHex(Target.Canvas.Pixels[1, 1], 6));
  // expect: 0000FF
  try
    Images.Delete(5);
  except
    Writeln(ExceptionClassName + ': ' + ExceptionMessage);
  end;
  // expect: EInvalidOperation: Invalid ImageList Index
  Images.Clear;
  Writeln(IntToStr(Images.Count));
  // expect: 0
  Images.Free;
  B.Free;
  Target.Free;
end.
