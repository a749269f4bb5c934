// A Pointer carries the type it was made for: following it as another type fails.
var S: string; Raw: Pointer; P: ^Integer;
begin
  Raw := @S;
  P := Raw;
  P^ := 1;
end.
// expect runtime error: [Runtime error] wrong_pointee.pas (6:4): EInvalidCast: Invalid pointer typecast
