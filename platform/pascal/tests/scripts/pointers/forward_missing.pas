type PThing = ^TThing;
begin
end.
// expect compile error: [Error] forward_missing.pas (1:16): Unknown identifier 'TThing'
