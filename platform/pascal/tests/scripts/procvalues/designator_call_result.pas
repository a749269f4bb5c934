// A function result that is no procedural value cannot be called.
function Five: Integer; begin Result := 5; end;
begin
  Writeln(IntToStr(Five()(1)));
end.
// expect compile error: [Error] designator_call_result.pas (4:20): Routine or procedural variable expected
