// A slice is an open-array argument only.
var A: array[1..3] of Integer; I: Integer;
begin
  I := A[1..2];
end.
// expect compile error: [Error] slice_outside.pas (4:11): A slice can only be passed to an open-array parameter
