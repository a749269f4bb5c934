// An array of records updated in a loop.
type TAcc = record Id: Integer; Total: Double; Name: string; end;
var a: array of TAcc; i, k: Integer; t: Double;
begin
  SetLength(a, 4);
  for i := 0 to 3 do begin a[i].Id := i; a[i].Name := 'n' + IntToStr(i); end;
  for k := 1 to 10 do
    for i := 0 to 3 do a[i].Total := a[i].Total + a[i].Id * 0.5;
  t := 0;
  for i := 0 to 3 do t := t + a[i].Total;
  Writeln(FloatToStr(t) + ' ' + a[3].Name);
end.
// expect: 30 n3
