// Class references: class of, creating through a reference, comparisons.
type TObjClass = class of TObject;
var C: TObjClass; O: TObject;
begin
  C := TStrList;
  O := C.Create;
  Writeln(O.ClassName);
  if O is TStrList then Writeln('made a list');
  O.Free;
  C := TObject;
  O := C.Create;
  Writeln(O.ClassName);
  if not (O is TStrList) then Writeln('plain object');
  O.Free;
end.
// expect: TStrList
// expect: made a list
// expect: TObject
// expect: plain object
