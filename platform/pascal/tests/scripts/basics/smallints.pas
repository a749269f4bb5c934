// Assignments to narrow integer types wrap.
var b: Byte; s: ShortInt; w: Word; si: SmallInt;
begin
  b := 250;
  b := b + 10;
  s := 127;
  Inc(s);
  w := 0;
  Dec(w);
  si := 40000;
  Writeln(IntToStr(b) + ' ' + IntToStr(s) + ' ' + IntToStr(w) + ' ' + IntToStr(si));
end.
// expect: 4 -128 65535 -25536
