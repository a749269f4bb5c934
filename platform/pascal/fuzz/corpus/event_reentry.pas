// A handler that fires itself again, down to the engine's call limit, and
// the Stack overflow caught (the re-entry through native code, a real
// OnChange, is scriptapi/platform/tests/scripts/event_reentry.pas).
var Depth: Integer;
procedure Changed(Sender: Integer);
begin
  Depth := Depth + 1;
  if Depth < 100000 then Changed(Sender);
end;
begin
  try Changed(0); except Writeln(ExceptionClassName + ': ' + ExceptionMessage); end;
end.
