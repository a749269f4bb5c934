// Long strings converted between 8-bit and UTF-16 in a loop, compared back.
var s, t: string; w: WideString; i: Integer;
begin
  s := StringOfChar('x', 1000) + #$C0;
  for i := 1 to 50 do begin
    w := s;
    t := w;
    w := w + WideString(IntToStr(i));
  end;
  if t = s then Writeln('same ' + IntToStr(Length(w)));
end.
// expect: same 1003
