const Big: Currency = 922337203685478;
begin
end.
// expect compile error: [Error] const_overflow.pas (1:23): Overflow in conversion or arithmetic operation
