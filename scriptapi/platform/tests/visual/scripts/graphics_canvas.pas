// Drawing on a bitmap's canvas and reading the pixels back.
var
  B: TBitmap;
  C: TCanvas;
  R: TRect;
  S: string;
  Pts: TPointArray;
  Changes: Integer;

procedure FontChanged(Sender: TObject);
begin
  Changes := Changes + 1;
end;

begin
  B := TBitmap.Create;
  B.SetSize(20, 10);
  C := B.Canvas;
  C.Brush.Color := clRed;
  C.FillRect(Rect(0, 0, 20, 10));
  Writeln(IntToHex(C.Pixels[5, 5], 6) + ' ' + IntToStr(B.Width) + 'x' + IntToStr(B.Height));
  // expect: 0000FF 20x10
  C.Pen.Color := clBlue;
  C.MoveTo(0, 0);
  C.LineTo(10, 0);
  Writeln(IntToHex(C.Pixels[0, 0], 6) + ' ' + IntToHex(C.Pixels[9, 0], 6) + ' ' +
    IntToHex(C.Pixels[10, 0], 6) + ' ' + IntToStr(C.PenPos.X));
  // expect: FF0000 FF0000 0000FF 10
  C.Pixels[3, 7] := clLime;
  Writeln(IntToHex(C.Pixels[3, 7], 6));
  // expect: 00FF00
  C.Brush.Color := clWhite;
  C.Pen.Color := clBlack;
  C.RectangleR(Rect(10, 2, 15, 8));
  Writeln(IntToHex(C.Pixels[10, 2], 6) + ' ' + IntToHex(C.Pixels[12, 5], 6) + ' ' +
    IntToHex(C.Pixels[15, 5], 6));
  // expect: 000000 FFFFFF 0000FF
  SetLength(Pts, 3);
  Pts[0] := Point(0, 9); Pts[1] := Point(4, 9); Pts[2] := Point(4, 5);
  C.Pen.Color := clYellow;
  C.Polyline(Pts);
  Writeln(IntToHex(C.Pixels[2, 9], 6) + ' ' + IntToHex(C.Pixels[4, 7], 6));
  // expect: 00FFFF 00FFFF
  if (C.TextWidth('Wide text') > C.TextWidth('W')) and (C.TextHeight('W') > 0) then
    Writeln('measured');
  // expect: measured
  R := Rect(0, 0, 1000, 0);
  S := 'Some text';
  C.TextRectEx(R, S, [tfCalcRect, tfSingleLine]);
  if (R.Bottom > 0) and (R.Right < 1000) then Writeln('calc rect ' + S);
  // expect: calc rect Some text
  Changes := 0;
  C.Font.OnChange := @FontChanged;
  C.Font.Size := 14;
  C.Font.Style := [fsBold, fsItalic];
  if C.Font.OnChange = @FontChanged then Writeln('handler kept');
  // expect: handler kept
  Writeln(IntToStr(Changes) + ' ' + IntToStr(C.Font.Size) + ' ' + BoolToStr(fsItalic in C.Font.Style, True));
  // expect: 2 14 True
  try
    C.Free;
  except
    Writeln(ExceptionClassName + ': ' + ExceptionMessage);
  end;
  // expect: EInvalidOperation: Cannot free an object the program owns
  B.Free;
  try
    B.Canvas.MoveTo(1, 1);
  except
    Writeln(ExceptionClassName + ': ' + ExceptionMessage);
  end;
  // expect: EAccessViolation: Access violation: the object has been freed
end.
