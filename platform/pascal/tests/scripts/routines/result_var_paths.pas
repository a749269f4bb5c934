// Result handed on by address: through a chain of var parameters, as a
// const or out argument, together with a value argument, and reached from
// a nested routine.
procedure Append(var S: string; const Tail: string); begin S := S + Tail; end;
function Tagged(Step: Integer): string;
begin
  Result := 'c';
  Append(Result, IntToStr(Step));
end;

procedure Inner(var N: Integer); begin N := N * 2; end;
procedure Middle(var N: Integer); begin Inc(N); Inner(N); end;
function Chain: Integer; begin Result := 3; Middle(Result); end;
procedure InnerS(var S: string); begin S := S + '>in'; end;
procedure MiddleS(var S: string); begin S := S + '>mid'; InnerS(S); end;
function ChainS: string; begin Result := 'f'; MiddleS(Result); end;
// A function passes its Result on to another function that does the same.
function G(var N: Integer): Integer; begin N := N + 100; Result := 1; Inner(Result); end;
function FG: Integer;
var K: Integer;
begin
  Result := 0;
  K := G(Result);
  Result := Result + K;
end;

function Show(const N: Integer; const S: string): string;
begin
  Result := IntToStr(N) + '/' + S;
end;
function AsConst: string;
begin
  Result := 'k';
  Result := Show(7, Result);
end;
procedure GiveOut(out N: Integer; out S: string); begin N := 12; S := 'out:' + S; end;
function AsOut: string;
var N: Integer;
begin
  Result := 'lost';
  GiveOut(N, Result);
  Result := Result + IntToStr(N);
end;
function AsOutInt: Integer;
var S: string;
begin
  Result := 99;
  GiveOut(Result, S);
end;

function Outer(N: Integer): Integer;
  procedure Add(K: Integer); begin Result := Result + K; end;
  procedure Twice; begin Inner(Result); end;
begin
  Result := N;
  Add(1);
  Twice;
  Inner(Result);
end;
function OuterS: string;
  procedure Deeper;
    procedure Deepest; begin InnerS(Result); end;
  begin
    Deepest;
    Result := Result + '!';
  end;
begin
  Result := 'o';
  Deeper;
end;

begin
  Writeln(IntToStr(Chain) + ' ' + ChainS);
  Writeln(IntToStr(FG));
  Writeln(AsConst + ' ' + AsOut + ' ' + IntToStr(AsOutInt));
  Writeln(Tagged(4));
  Writeln(IntToStr(Outer(5)) + ' ' + OuterS);
end.
// expect: 8 f>mid>in
// expect: 102
// expect: 7/k out:12 12
// expect: c4
// expect: 24 o>in!
