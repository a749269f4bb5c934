// Endless loops of every form: with KS_FUZZ_RUN the driver's watchdog must
// end each run (every taken backward jump looks at the stop request).
var I, J: Integer; L: Int64; D: Double; S: string; Done: Boolean;
procedure Locals;
var K: Integer;
begin
  while K <> 3 do K := K + 2;
end;
begin
  while I <> 3 do I := I + 2;
  repeat I := I - 2 until I = -5;
  repeat until Done;
  while not Done do ;
  while D <> 1.5 do D := D + 1;
  while L <> 3 do L := L + 2;
  while S <> 'x' do ;
  try I := I div J; except while I <> 3 do I := I + 2; end;
  try finally while I <> 3 do I := I + 2; end;
  while I <> 3 do try I := I + 2; Continue; finally end;
  Locals;
end.
