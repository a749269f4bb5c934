var I: Integer; P: ^string;
begin
  P := @I;
end.
// expect compile error: [Error] typed_mismatch.pas (3:8): Incompatible types: '^string' and '^Integer'
