// A typed array constant cannot be passed to a var open array.
procedure Scale(var A: array of Integer); begin end;
const C: array[0..1] of Integer = (1, 2);
begin
  Scale(C);
end.
// expect compile error: [Error] open_static_const.pas (5:9): Constant object cannot be passed as var parameter
