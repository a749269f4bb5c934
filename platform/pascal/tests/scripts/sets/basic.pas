// Sets: constructors, in, + - *, comparisons, Include and Exclude.
type
  TDay = (Mon, Tue, Wed, Thu, Fri, Sat, Sun);
  TDays = set of TDay;
var w, e, all: TDays; d: TDay; n: Integer; cs: set of Char; b: set of Byte;
begin
  w := [Mon..Fri];
  e := [Sat, Sun];
  all := w + e;
  n := 0;
  for d := Mon to Sun do if d in all then Inc(n);
  Writeln(IntToStr(n));
  if (w * e) = [] then Writeln('disjoint');
  if [Mon, Tue] <= w then Writeln('subset');
  if all >= e then Writeln('superset');
  Exclude(w, Mon);
  Include(e, Mon);
  if not (Mon in w) and (Mon in e) then Writeln('moved');
  w := all - e;
  if w = [Tue..Fri] then Writeln('difference');
  cs := ['a'..'c', 'x'];
  if ('b' in cs) and not ('d' in cs) then Writeln('chars');
  b := [1, 200, 255];
  if (200 in b) and not (0 in b) then Writeln('bytes');
end.
// expect: 7
// expect: disjoint
// expect: subset
// expect: superset
// expect: moved
// expect: difference
// expect: chars
// expect: bytes
