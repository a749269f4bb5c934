var a: Integer;
    a: string;
begin
end.
// expect compile error: [Error] duplicate.pas (2:5): Duplicate identifier 'a'
