unit FinA;
initialization
  Writeln('A init');
finalization
  Writeln('A fin');
end.
