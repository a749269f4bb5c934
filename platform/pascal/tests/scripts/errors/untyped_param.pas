procedure P(const S);
var T: string;
begin
  T := S;
end;
begin
end.
// expect compile error: [Error] untyped_param.pas (4:8): Untyped parameter 'S' cannot be used here
