// Tags and memory streams made with TObject's constructor hold their
// library handles; the program's information object cannot be freed.
var
  T: TFITag;
  M: TFIMemoryIO;
  B: TFIBitmap;
  R, G, Bl: Byte;
begin
  T := TFITag.Create;
  M := TFIMemoryIO.Create;
  if T.IsValid and M.IsValid then Writeln('made with handles');
  // expect: made with handles
  T.Key := 'Title';
  Writeln(T.Key);
  // expect: Title
  B := TFIBitmap.Create(1, 8, 8, 24);
  if B.SaveToMemory(13, M, 0) and M.Seek(0, 0) then Writeln(IntToStr(M.Format) + ' ' + IntToStr(M.Tell));
  // expect: 13 0
  if LookupX11Color('orange', R, G, Bl) then Writeln(IntToStr(R) + ',' + IntToStr(G) + ',' + IntToStr(Bl));
  // expect: 255,165,0
  Writeln(Informer.GetFormatFromFIF(2));
  // expect: JPEG
  T.Free;
  M.Free;
  B.Free;
  Informer.Free;
  // expect runtime error: Cannot free an object the program owns
end.
