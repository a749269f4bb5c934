uses BadUnit;
begin
end.
// expect compile error: [Error] BadUnit.pas (4:3): Unknown identifier 'NoSuch'
