// Units through the host, initialization order, qualified names, each unit once.
uses MathTools, Helper;
begin
  Writeln(IntToStr(Twice(5)) + ' ' + IntToStr(MathTools.Answer) + ' ' + IntToStr(Counter));
end.
// expect: Helper ready
// expect: MathTools ready
// expect: 10 42 101
