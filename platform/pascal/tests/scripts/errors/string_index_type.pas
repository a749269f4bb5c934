var s: string; c: Char;
begin
  c := s['x'];
end.
// expect compile error: [Error] string_index_type.pas (3:10): Incompatible types: 'Integer' and 'Char'
