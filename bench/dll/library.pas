// A million calls of a routine of a shared library: the test library's
// ks_is_leap_year (its path is put in for KSLIB by run.sh).
function ks_is_leap_year(Year: Word): Boolean; external 'ks_is_leap_year@KSLIB cdecl';
var
  I, N: Integer;
begin
  N := 0;
  for I := 1 to 1000000 do
    if ks_is_leap_year(I and $FFFF) then
      Inc(N);
  Writeln(IntToStr(N));
end.
