// TMediaInformer on a file that is not there and on a URL: empty answers,
// never a request; the enumerations pass as their ordinal numbers.
var
  I: TMediaInformer;
begin
  I := TMediaInformer.Create('/nonexistent/none.flac');
  Writeln('[' + I.Get(skGeneral, 0, 'Format', ikText, ikName) + '] ' + IntToStr(I.GetStreamCount(skAudio)));
  // expect: [] 0
  Writeln(Copy(I.Option('Info_Version', ''), 1, 12));
  // expect: MediaInfoLib
  I.Free;
  I := TMediaInformer.Create('http://127.0.0.1:9/a.mp3');
  Writeln('[' + I.Inform + '] ' + IntToStr(I.GetStreamCount(skGeneral)) + ' ' + IntToStr(Ord(skMax)) + ' ' + IntToStr(Ord(ikMax)) + ' ' + IntToStr(Ord(foMax)) + ' ' + IntToStr(Ord(ioMax)));
  // expect: [] 0 7 8 3 4
  I.Free;
  Writeln(IntToStr(FORMAT_MPC) + ' ' + IntToStr(STATUS_IDLE));
  // expect: 9 3
end.
