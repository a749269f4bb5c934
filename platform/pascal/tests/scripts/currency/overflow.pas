// Currency overflow is the platform's invalid floating-point operation.
var C: Currency;
begin
  C := 922337203685477;
  C := C + 1;
end.
// expect runtime error: [Runtime error] overflow.pas (5:10): EInvalidOp: Invalid floating point operation
