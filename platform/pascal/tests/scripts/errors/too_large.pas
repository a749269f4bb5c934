procedure P;
var A: array[1..100000000] of Int64;
begin
end;
begin
end.
// expect compile error: [Error] too_large.pas (1:11): Local variables too large
