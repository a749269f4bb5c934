// Saved as UTF-8 with a byte-order mark: the text is read as UTF-8.
var S: string;
begin
  S := 'Привет';
  Writeln(S + ' ' + IntToStr(Length(S)) + ' ' + BoolToStr(Application.Title <> '?', True));
end.
