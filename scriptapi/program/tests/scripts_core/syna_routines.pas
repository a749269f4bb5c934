// The coding routines as a form post builds them: the field encoded for a
// URL, the digest of a password as hexadecimal text, a header's parameter.
var
  Body, Prot, User, Pass, Host, Port, Path, Para: string;
  L: TStringList;
begin
  Body := 'name=' + EncodeURLElement('Иван Петров') + '&pass=' + StrToHex(MD5('secret'));
  Writeln(Body);
  // expect: name=%C8%E2%E0%ED%20%CF%E5%F2%F0%EE%E2&pass=5ebe2294ecd0e0f08eab7690d2a6ee69
  Writeln(GetParameter('multipart/form-data; boundary="--xyz"', 'boundary'));
  // expect: --xyz
  ParseURL('http://example.org/upload.php?id=7', Prot, User, Pass, Host, Port, Path, Para);
  Writeln(Prot + ' ' + Host + ' ' + Port + ' ' + Path + ' ' + Para);
  // expect: http example.org 80 /upload.php id=7
  L := TStringList.Create;
  L.Add('Content-Type: text/plain');
  L.Add('');
  L.Add('');
  StringsTrim(L);
  HeadersToList(L);
  Writeln(IntToStr(L.Count) + ' ' + L.Values['Content-Type']);
  // expect: 1 text/plain
  L.Free;
  Writeln(BoolToStr(CharsetConversion('Привет', CP1251, KOI8_R) = #240#210#201#215#197#212, True));
  // expect: True
end.
