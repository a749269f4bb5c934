// A call through a field checks each argument's type.
type
  TUnary = function(X: Integer): Integer;
  TEntry = record Handler: TUnary; end;
var E: TEntry;
begin
  Writeln(IntToStr(E.Handler('text')));
end.
// expect compile error: [Error] designator_call_type.pas (7:30): Incompatible types: 'Integer' and 'string'
