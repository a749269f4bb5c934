// Out parameters are finalized before the call, for script and native routines.
type TRec = record Name: string; Count: Integer; Tags: array of string; end;
procedure Probe(out S: string; out A: array of Integer; out V: Variant; out R: TRec);
begin
  Writeln('in: [' + S + '] ' + IntToStr(Length(A)) + ' ' + IntToStr(VarType(V)) + ' [' +
    R.Name + '] ' + IntToStr(R.Count) + ' ' + IntToStr(Length(R.Tags)));
  S := 'set';
  V := 7;
  R.Name := 'rec';
end;
type TInts = array of Integer;
procedure ProbeDyn(out A: TInts);
begin
  Writeln('dyn: ' + IntToStr(Length(A)));
  SetLength(A, 2);
end;
var S: string; A: TInts; V: Variant; R: TRec; N: Integer;
begin
  S := 'old'; SetLength(A, 3); V := 'x'; R.Name := 'before'; R.Count := 5; SetLength(R.Tags, 2);
  ProbeDyn(A);
  Writeln(IntToStr(Length(A)));
  Probe(S, A, V, R);
  Writeln(S + ' ' + IntToStr(V) + ' ' + R.Name);
  S := 'keep'; V := 3;
  Writeln(ToyOut(S, V));
  Writeln(S + ' ' + IntToStr(VarType(V)));
  N := 0;
end.
// expect: dyn: 0
// expect: 2
// expect: in: [] 2 0 [] 0 0
// expect: set 7 rec
// expect: S='' V=0
// expect: native 0
