// Procedural values of different signatures cannot be compared or assigned.
type
  TIntProc = procedure(X: Integer);
  TStrProc = procedure(const S: string);
var P: TIntProc; Q: TStrProc;
begin
  if P = Q then Writeln('same');
end.
// expect compile error: [Error] types_mismatch.pas (7:8): Incompatible types: 'TIntProc' and 'TStrProc'
