// A function's Result passed by address to another script routine: each
// kind of result lives in frame memory then, and the callee writes into it.
type
  TRec = record Name: string; Count: Integer; end;
  TInts = array of Integer;
procedure SetInt(var N: Integer); begin N := N + 5; end;
procedure SetI64(var N: Int64); begin N := N * 3; end;
procedure SetDbl(var D: Double); begin D := D + 0.25; end;
procedure SetStr(var S: string); begin S := S + 'tail'; end;
procedure SetWide(var W: WideString); begin W := W + 'wide'; end;
procedure SetRec(var R: TRec); begin R.Name := R.Name + 'rec'; Inc(R.Count); end;
procedure SetArr(var A: TInts); begin SetLength(A, Length(A) + 2); A[High(A)] := 9; end;
procedure SetVar(var V: Variant); begin V := V + 10; end;

function FInt: Integer; begin Result := 1; SetInt(Result); SetInt(Result); end;
function FI64: Int64; begin Result := 5000000000; SetI64(Result); end;
function FDbl: Double; begin Result := 1.5; SetDbl(Result); end;
function FStr: string; begin Result := 'head-'; SetStr(Result); end;
function FStrUnset: string; begin SetStr(Result); end;
function FWide: WideString; begin Result := 'a-'; SetWide(Result); end;
function FRec: TRec; begin Result.Name := 'my'; Result.Count := 1; SetRec(Result); end;
function FArr: TInts; begin SetLength(Result, 1); Result[0] := 4; SetArr(Result); end;
function FVar: Variant; begin Result := 32; SetVar(Result); end;
// Written after the call as well as before it: the value read back is the
// one in memory.
function FAfter: Integer; begin Result := 2; SetInt(Result); Result := Result * 10; end;
// Exit with a value in a function whose Result is passed by address.
function FExit(Early: Boolean): string;
begin
  Result := 'x';
  SetStr(Result);
  if Early then Exit('early');
  Result := Result + '!';
end;
var A: TInts; R: TRec;
begin
  Writeln(IntToStr(FInt));
  Writeln(IntToStr(FI64));
  Writeln(FloatToStr(FDbl));
  Writeln(FStr);
  Writeln('[' + FStrUnset + ']');
  Writeln(FWide);
  R := FRec;
  Writeln(R.Name + ' ' + IntToStr(R.Count));
  A := FArr;
  Writeln(IntToStr(Length(A)) + ' ' + IntToStr(A[0]) + ' ' + IntToStr(A[2]));
  Writeln(IntToStr(FVar));
  Writeln(IntToStr(FAfter));
  Writeln(FExit(True) + ' ' + FExit(False));
end.
// expect: 11
// expect: 15000000000
// expect: 1.75
// expect: head-tail
// expect: [tail]
// expect: a-wide
// expect: myrec 2
// expect: 3 4 9
// expect: 42
// expect: 70
// expect: early xtail!
