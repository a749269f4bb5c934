unit FinInitFail;
var Z: Integer;
initialization
  Writeln('InitFail init');
  Z := Z div Z;
finalization
  Writeln('InitFail fin');
end.
