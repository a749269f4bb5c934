var I: Integer; P: Pointer;
begin
  P := @I;
  I := Integer(P);
end.
// expect compile error: [Error] untyped_deref.pas (4:8): Invalid typecast
