var s: string; c: Char;
begin
  s := 'abc';
  c := s[4];
end.
// expect runtime error: [Runtime error] string_range.pas (4:9): ERangeError: Range check error
