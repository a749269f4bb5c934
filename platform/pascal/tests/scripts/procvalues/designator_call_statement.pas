// A procedural value without parameters alone as a statement is called, as a
// variable is: an element, a field.
type
  TProc = procedure;
  THolder = record Run: TProc; end;
procedure Hello; begin Writeln('hello'); end;
procedure Bye; begin Writeln('bye'); end;
var Procs: array[1..2] of TProc; H: THolder; I: Integer;
begin
  Procs[1] := @Hello; Procs[2] := @Bye;
  for I := 1 to 2 do Procs[I];
  H.Run := @Bye;
  H.Run;
  H.Run();
end.
// expect: hello
// expect: bye
// expect: bye
// expect: bye
