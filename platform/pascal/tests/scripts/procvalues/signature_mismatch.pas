// Assigning a routine of another signature to a procedural variable is a compile error.
type TNotify = procedure(Sender: TObject);
procedure Two(A, B: Integer); begin end;
var E: TNotify;
begin
  E := @Two;
end.
// expect compile error: [Error] signature_mismatch.pas (6:8): Incompatible types: 'TNotify' and 'procedure'
