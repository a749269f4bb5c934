var x: TNoSuchType;
begin
end.
// expect compile error: [Error] unknown_type.pas (1:8): Unknown identifier 'TNoSuchType'
