uses NoSuchUnit;
begin
end.
// expect compile error: [Error] unknown.pas (1:6): Unknown unit 'NoSuchUnit'
