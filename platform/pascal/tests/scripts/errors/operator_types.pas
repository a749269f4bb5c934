var s: string; b: Boolean;
begin
  b := s * 2 > 1;
end.
// expect compile error: [Error] operator_types.pas (3:10): Operator not applicable to this operand type
