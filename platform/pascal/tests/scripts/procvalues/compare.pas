// Procedural values compare with nil, with @Routine and with each other; @E is the value of E.
type
  TNotify = procedure(Sender: TObject);
  TEvent = procedure(Sender: TObject) of object;
procedure A(Sender: TObject); begin Writeln('A'); end;
procedure B(Sender: TObject); begin Writeln('B'); end;
var E, F: TNotify; M: TEvent;
begin
  E := nil;
  if E = nil then Writeln('E nil');
  if @E = nil then Writeln('@E nil');
  E := @A;
  if @E = @A then Writeln('E is A');
  if @E <> @B then Writeln('E is not B');
  if E <> nil then Writeln('E assigned');
  F := E;
  if F = E then Writeln('F = E');
  F := B;
  if F <> E then Writeln('F <> E');
  M := @A;
  if @M = @A then Writeln('M is A');
  if M <> @B then Writeln('M is not B');
  if M <> nil then M(nil);
  M := nil;
  if not Assigned(M) then Writeln('M nil');
  E := nil;
  if not Assigned(E) then Writeln('E nil again');
end.
// expect: E nil
// expect: @E nil
// expect: E is A
// expect: E is not B
// expect: E assigned
// expect: F = E
// expect: F <> E
// expect: M is A
// expect: M is not B
// expect: A
// expect: M nil
// expect: E nil again
