// Script routines as method pointers (events): assign, call, compare with nil.
type TNotify = procedure(Sender: TObject) of object;
var Count: Integer;
procedure OnEvent(Sender: TObject);
begin
  Inc(Count);
  if Sender = nil then Writeln('event with nil sender');
end;
var h: TNotify;
begin
  h := nil;
  if h = nil then Writeln('unassigned');
  h := @OnEvent;
  if Assigned(h) then h(nil);
  h := OnEvent;
  h(nil);
  Writeln(IntToStr(Count));
end.
// expect: unassigned
// expect: event with nil sender
// expect: event with nil sender
// expect: 2
