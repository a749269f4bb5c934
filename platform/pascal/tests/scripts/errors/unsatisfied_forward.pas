procedure Later; forward;
begin
  Later;
end.
// expect compile error: [Error] unsatisfied_forward.pas (1:11): Unsatisfied forward or external declaration: 'Later'
