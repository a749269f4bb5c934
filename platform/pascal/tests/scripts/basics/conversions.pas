// Ordinal and floating conversions, LongBool, Currency, Char arithmetic.
var b: Boolean; lb: LongBool; c: Currency; ch: Char; i: Integer; e: Extended; w: Word;
begin
  lb := True;
  b := lb;
  if b then Writeln('longbool');
  c := 1.23456;
  Writeln(FloatToStr(c * 2));
  ch := 'a';
  ch := Chr(Ord(ch) + 2);
  Writeln(ch + IntToStr(Ord(High(Char))));
  i := Ord('Z') - Ord('A');
  e := i / 5;
  Writeln(FloatToStr(e) + ' ' + IntToStr(Trunc(e * 10)));
  w := 65535;
  i := w + 1;
  Writeln(IntToStr(i) + ' ' + IntToStr(Integer(w)) + ' ' + IntToStr(Byte(300)));
  if Boolean(1) then Writeln('cast bool');
end.
// expect: longbool
// expect: 2.4692
// expect: c255
// expect: 5 50
// expect: 65536 65535 44
// expect: cast bool
