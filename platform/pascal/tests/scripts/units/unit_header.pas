program P;
uses NotAUnitFile;
begin
end.
// expect compile error: [Error] NotAUnitFile.pas (1:1): 'UNIT' expected
