// The same loop over an ordinary native routine of a plug-in: IsLeapYear
// of the SysUtils plug-in, which does the same work.
var
  I, N: Integer;
begin
  N := 0;
  for I := 1 to 1000000 do
    if IsLeapYear(I and $FFFF) then
      Inc(N);
  Writeln(IntToStr(N));
end.
