// A static array over the full Int64 range is too large.
type TAll = array[Int64] of Byte;
var A: TAll;
begin
end.
// expect compile error: [Error] array_full_int64.pas (2:13): Array type too large
