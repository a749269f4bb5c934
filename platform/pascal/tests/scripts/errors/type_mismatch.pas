var i: Integer;
begin
  i := 'text';
end.
// expect compile error: [Error] type_mismatch.pas (3:8): Incompatible types: 'Integer' and 'string'
