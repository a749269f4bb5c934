// Pictures to and from files in the test folder; bad files are errors.
var
  B: TBitmap;
  P: TPicture;
  G: TGraphic;
  Name: WideString;
  L: TStringList;

procedure Progress(Sender: TObject; Stage: TProgressStage; PercentDone: Byte; RedrawNow: Boolean;
  const R: TRect; const Msg: string);
begin
end;

begin
  B := TBitmap.Create;
  B.Width := 6;
  B.Height := 4;
  B.Canvas.Brush.Color := clNavy;
  B.Canvas.FillRect(Rect(0, 0, 6, 4));
  B.Canvas.Pixels[1, 2] := clAqua;
  Name := TestDir + '/pic.bmp';
  B.SaveToFile(Name);
  P := TPicture.Create;
  P.LoadFromFile(Name);
  Writeln(IntToStr(P.Width) + 'x' + IntToStr(P.Height) + ' ' +
    IntToHex(P.Bitmap.Canvas.Pixels[1, 2], 6) + ' ' + IntToHex(P.Bitmap.Canvas.Pixels[0, 0], 6));
  // expect: 6x4 FFFF00 800000
  G := TBitmap.Create;
  G.LoadFromFile(Name);
  Writeln(IntToStr(G.Width) + ' ' + BoolToStr(G.Empty, True));
  // expect: 6 False
  G.Free;
  G := TIcon.Create;
  Writeln(BoolToStr(G.Empty, True));
  // expect: True
  G.Free;
  try
    P.LoadFromFile(TestDir + '/notes.xyz');
  except
    Writeln(ExceptionClassName + ': ' + ExceptionMessage);
  end;
  // expect: EInvalidGraphic: Unknown picture file extension (.xyz)
  L := TStringList.Create;
  L.Text := 'not a bitmap';
  L.SaveToFile(TestDir + '/broken.bmp');
  try
    P.LoadFromFile(TestDir + '/broken.bmp');
  except
    Writeln(ExceptionClassName + ': ' + ExceptionMessage);
  end;
  // expect: EInvalidGraphic: Bitmap image is not valid
  Writeln(IntToStr(P.Width));
  // expect: 6
  P.OnProgress := @Progress;
  B.OnProgress := P.OnProgress;
  if (P.OnProgress = @Progress) and (B.OnProgress = @Progress) then Writeln('progress handler kept');
  // expect: progress handler kept
  L.Free;
  P.Free;
  B.Free;
end.
