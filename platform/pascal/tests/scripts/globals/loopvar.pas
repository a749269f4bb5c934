// A global loop variable: a routine called from the body that assigns it
// does not change how often the loop runs; the last value stays in memory.
var I, Count, Last: Integer;
procedure Meddle;
begin
  Last := I;
  I := 100;
end;
begin
  Count := 0;
  for I := 1 to 5 do begin
    Inc(Count);
    Meddle;
  end;
  Writeln(IntToStr(Count) + ' ' + IntToStr(Last));
  Count := 0;
  for I := 1 to 4 do
    Count := Count + I;
  Writeln(IntToStr(Count) + ' ' + IntToStr(I));
end.
// expect: 5 5
// expect: 10 4
