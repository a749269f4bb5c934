const A: array[1..3] of Integer = (1, 2);
begin
end.
// expect compile error: [Error] const_array_count.pas (1:35): Number of elements (2) differs from declaration (3)
