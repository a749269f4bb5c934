unit FinBad;
var Z: Integer;
initialization
  Writeln('Bad init');
finalization
  Z := Z div Z;
  Writeln('not reached');
end.
