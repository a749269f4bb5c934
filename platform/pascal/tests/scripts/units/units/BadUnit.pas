unit BadUnit;
procedure P;
begin
  NoSuch;
end;
end.
