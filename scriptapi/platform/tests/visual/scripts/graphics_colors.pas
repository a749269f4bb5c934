// Colour constants, names and the system colours.
var
  S: string;
  C: Longint;
begin
  Writeln(IntToHex(clInactiveBorder, 8) + ' ' + IntToHex(clInactiveCaption, 8));
  // expect: FF00000B FF000003
  if ColorToRGB(clInactiveBorder) <> ColorToRGB(clInactiveCaption) then Writeln('distinct');
  // expect: distinct
  Writeln(IntToHex(ColorToRGB(clRed), 6) + ' ' + ColorToString(clRed) + ' ' + ColorToString($123456));
  // expect: 0000FF clRed $00123456
  Writeln(IntToHex(StringToColor('clBlue'), 6) + ' ' + IntToStr(StringToColor('$FF')));
  // expect: FF0000 255
  if ColorToIdent(clWhite, S) and IdentToColor('clGreen', C) then Writeln(S + ' ' + IntToHex(C, 6));
  // expect: clWhite 008000
  if not ColorToIdent($123456, S) then Writeln('no name');
  // expect: no name
  if CharsetToIdent(204, S) and IdentToCharset('ANSI_CHARSET', C) then Writeln(S + ' ' + IntToStr(C));
  // expect: RUSSIAN_CHARSET 0
  Writeln(IntToStr(StandardColorsCount) + ' ' + IntToHex(clNone, 8) + ' ' + IntToHex(cmSrcCopy, 8));
  // expect: 16 1FFFFFFF 00CC0020
  try
    StringToColor('clNoSuchColour');
  except
    Writeln(ExceptionClassName);
  end;
  // expect: EConvertError
  if AllocPatternBitmap(clBlack, clWhite) = AllocPatternBitmap(clBlack, clWhite) then
    Writeln(IntToStr(AllocPatternBitmap(clBlack, clWhite).Width));
  // expect: 8
end.
