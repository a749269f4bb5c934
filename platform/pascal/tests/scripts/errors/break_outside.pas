begin
  Break;
end.
// expect compile error: [Error] break_outside.pas (2:3): BREAK or CONTINUE outside of loop
