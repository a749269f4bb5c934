// OnChange takes a script procedure; TResType is the resolution unit.
var
  Count: Integer;
  B: TFIBitmap;
  R: TResType;

procedure Changed(Sender: TObject);
begin
  Count := Count + 1;
end;

begin
  B := TFIBitmap.Create(1, 4, 4, 24);
  B.OnChange := @Changed;
  B.Change;
  Writeln(IntToStr(Count));
  // expect: 1
  R := rtDotsPerInch;
  B.VertResolution[R] := 300;
  Writeln(IntToStr(Round(B.VertResolution[rtDotsPerMeter])) + ' ' + IntToStr(Round(B.HorzResolution[rtDotsPerMeter])) + ' ' + IntToStr(Ord(rtDotsPerCentimeter)));
  // expect: 11811 2835 2
  Writeln(IntToStr(Count));
  // expect: 2
  B.OnChange := nil;
  B.Change;
  Writeln(IntToStr(Count));
  // expect: 2
  B.Free;
end.
