// with on an object reaches its methods and properties.
var L: TStrList;
begin
  L := TStrList.Create;
  with L do begin
    Add('one');
    Add('two');
    Writeln(IntToStr(Count) + ' ' + Strings[0]);
  end;
  L.Free;
end.
// expect: 2 one
