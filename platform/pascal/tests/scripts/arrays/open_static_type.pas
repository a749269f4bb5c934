// A var open array needs elements of its own type.
procedure Scale(var A: array of Integer); begin end;
var B: array[1..3] of Byte;
begin
  Scale(B);
end.
// expect compile error: [Error] open_static_type.pas (5:9): Types of actual and formal var parameters must be identical
