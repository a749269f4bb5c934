// case on an enumeration; nested with statements.
type
  TKind = (kA, kB, kC);
  TInner = record V: Integer; end;
  TOuter = record Name: string; Inner: TInner; end;
var k: TKind; o: TOuter;
begin
  for k := kA to kC do
    case k of
      kA: Writeln('A');
      kB, kC: Writeln('B or C');
    end;
  with o do begin
    Name := 'outer';
    with Inner do V := 7;
  end;
  Writeln(o.Name + ' ' + IntToStr(o.Inner.V));
end.
// expect: A
// expect: B or C
// expect: B or C
// expect: outer 7
