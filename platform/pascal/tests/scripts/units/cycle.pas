uses Loop1;
begin
end.
// expect compile error: [Error] Loop2.pas (2:6): Circular unit reference to 'Loop1'
