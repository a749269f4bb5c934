var a: array[1..3] of Integer; i: Integer;
begin
  i := 4;
  a[i] := 1;
end.
// expect runtime error: [Runtime error] array_range.pas (4:4): ERangeError: Range check error
