// A loop of the main body holds its globals in registers: routines it calls
// see the latest values and their changes are seen after the call.
var Total, Calls, I, Bias: Integer; Ratio: Double; Seen: string;
procedure Bump;
begin
  Inc(Calls);
  Total := Total * 2;           // reads the loop's latest value, changes it
  Seen := Seen + IntToStr(Total mod 10);
end;
function Half: Integer;
begin
  Bias := Bias + 100;           // a function changing a global while it runs
  Result := Total div 2;
end;
procedure Nest;
  procedure Inner;
  begin
    Total := Total + 1000;
  end;
begin
  Inner;
end;
procedure AddTo(var X: Integer; N: Integer);
begin
  X := X + N;
end;
begin
  Total := 1; Calls := 0; Bias := 0; Ratio := 1;
  for I := 1 to 10 do begin
    Total := Total + 3;
    Total := Total xor (I and 1);
    Total := Total and $FFFFF;
    if (I mod 3 = 0) and (Total > 0) and (Total < 100000) then Bump;
    Ratio := Ratio * 1.5;
    Ratio := Ratio - 0.25;
    Ratio := Ratio + 0.25;
  end;
  Writeln(IntToStr(Total) + ' ' + IntToStr(Calls) + ' ' + Seen + ' ' + FloatToStr(Ratio));
  // the old value plus what the call returns; the call's own change is kept
  I := 0;
  while I < 3 do begin
    Bias := Bias + Half;
    Total := Total + 1;
    Total := Total + I;
    Total := Total - I;
    Inc(I);
  end;
  Writeln(IntToStr(Total) + ' ' + IntToStr(Bias));
  // a result assigned to the global wins over the callee's change of it
  I := 0;
  repeat
    Bias := Half;
    Total := Total + I;
    Total := Total - I;
    Inc(I);
  until (I = 2) or (I > 10) or (I < 0);
  Writeln(IntToStr(Bias));
  // a nested routine and a var argument change the held global
  for I := 1 to 3 do begin
    Total := Total + 1;
    Total := Total + I;
    Total := Total - I;
    Total := Total + I;
    Total := Total - I;
    Nest;
    AddTo(Total, I);
  end;
  Writeln(IntToStr(Total));
end.
// expect: 141 3 008 57.6650390625
// expect: 144 212
// expect: 72
// expect: 3153
