// casedispatch.pas on the main program's globals, as catalogue scripts keep
// their state (the pair shows what globals cost against locals).
var I, Acc, Op: Integer;
begin
  Acc := 1;
  for I := 1 to 40000000 do begin
    Op := I and 7;
    case Op of
      0: Acc := Acc + 3;
      1: Acc := Acc - 1;
      2: Acc := Acc xor I;
      3: Acc := Acc + (I and 15);
      4: Acc := Acc shl 1;
      5: Acc := Acc shr 1;
      6: Acc := Acc + 7;
      7: Acc := Acc - 2;
    end;
    Acc := Acc and $FFFFF;
  end;
  Writeln(IntToStr(Acc));
end.
