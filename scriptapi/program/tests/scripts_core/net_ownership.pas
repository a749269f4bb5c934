// Objects a client keeps belong to it: the records of a listing are read
// through the default property, an index outside the list is the list's
// error, and a script's Free of a kept object is refused.
var
  L: TFTPList;
  Http: THTTPSend;
begin
  L := TFTPList.Create;
  L.Lines.Add('-rw-r--r--   1 user  group   1234 Jan 10  2020 notes.txt');
  L.Lines.Add('drwxr-xr-x   2 user  group   4096 Jan 10  2020 pictures');
  L.ParseLines;
  Writeln(IntToStr(L.Count) + ' ' + L[0].FileName + ' ' + IntToStr(L[0].FileSize) + ' ' + L.Items[1].FileName);
  // expect: 2 notes.txt 1234 pictures
  try
    Writeln(L[2].FileName);
  except
    Writeln('index error');
  end;
  // expect: index error
  try
    L[0].Free;
  except
    Writeln(ExceptionMessage);
  end;
  // expect: Cannot free an object the program owns
  L.Free;
  Http := THTTPSend.Create;
  Http.Headers.Add('X-Test: 1');
  Writeln(IntToStr(Http.Headers.Count) + ' ' + IntToStr(Http.Document.Size));
  // expect: 1 0
  Http.Document.Free;
  // expect runtime error: Cannot free an object the program owns
end.
