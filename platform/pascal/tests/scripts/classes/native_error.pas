// A C++ exception from native code becomes a script exception with its class.
var L: TStrList;
begin
  L := TStrList.Create;
  try
    Writeln(L[5]);
  except
    on E: EListError do Writeln('list error: ' + E.Message);
  end;
  L.Free;
end.
// expect: list error: List index out of bounds (5)
