// The UTF-16 string routines of the plug-ins on 8-bit strings (cp1251): the
// same results as converting the whole string for each call, also after the
// string changes in place, at the edges of the index ranges and for text
// cp1251 lacks.
var S, T, U: string; W: WideString; I: Integer;
procedure Show(const Name, Value: string);
begin
  Writeln(Name + ': [' + Value + '] ' + IntToStr(Length(Value)));
end;
// A local string changed in place (its only owner) after each conversion.
procedure Grow;
var L: string; K: Integer;
begin
  L := Copy('абв', 1, 3);
  for K := 1 to 3 do begin
    Show('grow', Copy(L, 1, 10));
    L := L + 'г';
    L[1] := Chr(Ord('а') + K);
  end;
end;
begin
  S := Copy('Привет, мир', 1, 100); // a counted block, not the constant
  Show('copy 1 6', Copy(S, 1, 6));
  Show('copy 0 2', Copy(S, 0, 2));
  Show('copy -5 3', Copy(S, -5, 3));
  Show('copy 9 100', Copy(S, 9, 100));
  Show('copy 11 1', Copy(S, 11, 1));
  Show('copy 12 1', Copy(S, 12, 1));
  Show('copy 3 0', Copy(S, 3, 0));
  Show('copy 3 -1', Copy(S, 3, -1));
  Show('copy empty', Copy('', 1, 1));
  Writeln('pos ' + IntToStr(Pos('мир', S)) + ' ' + IntToStr(Pos('П', S)) + ' ' +
    IntToStr(Pos('ир', S)) + ' ' + IntToStr(Pos('я', S)) + ' ' + IntToStr(Pos('', S)));
  // Long texts: a match after many blocks of eight, one across a block's
  // edge, a first unit that recurs, a match cut by the end.
  T := StringOfChar('ж', 96) + 'ёжик';
  Writeln('pos long ' + IntToStr(Pos('ёжик', T)) + ' ' + IntToStr(Pos('жё', T)) + ' ' +
    IntToStr(Pos('жжжё', T)) + ' ' + IntToStr(Pos('икс', T)) + ' ' + IntToStr(Pos('к', T)) + ' ' +
    IntToStr(Pos(T + 'x', T)) + ' ' + IntToStr(Pos(T, T)));
  // The string changes in place after it was converted: the routines see the change.
  S[1] := 'п';
  Show('after set char', Copy(S, 1, 3));
  Grow;
  S := S + '!ё';
  Show('after append', Copy(S, 10, 5));
  Writeln('pos after append ' + IntToStr(Pos('ё', S)));
  // A shared string changed through one of its owners: the other keeps its text.
  T := S;
  Show('shared', Copy(T, 1, 2));
  T[2] := 'Р';
  Show('changed owner', Copy(T, 1, 3));
  Show('other owner', Copy(S, 1, 3));
  SetLength(T, 4);
  Show('set length', Copy(T, 1, 10));
  // Insert and Delete on a UTF-16 variable with 8-bit parts.
  W := S;
  Insert('ЖЖ', W, 3);
  Insert('<', W, 0);
  Insert('>', W, 100);
  U := W;
  Show('insert', U);
  Delete(W, 2, 3);
  Delete(W, 0, 5);
  Delete(W, Length(W), 10);
  Delete(W, Length(W) + 1, 1);
  U := W;
  Show('delete', U);
  Delete(W, 1, 1000);
  U := W;
  Show('delete all', U);
  Show('string of char', StringOfChar('я', 5));
  Show('string of wide char', StringOfChar(#1025, 2));
  Show('string of none', StringOfChar('x', 0));
  Show('upper', UpperCase('ёлка Abc'));
  Show('lower', LowerCase('ЁЛКА Abc'));
  Show('trim', Trim(#9'  край '#13#10));
  Writeln('compare ' + IntToStr(CompareStr('абв', 'абг')) + ' ' + IntToStr(CompareText('АБВ', 'абв')) +
    ' ' + BoolToStr(SameText('Ёж', 'ёж'), True));
  // Units cp1251 lacks become '?', a surrogate pair one '?'.
  W := 'a' + WideChar($4E2D) + 'b' + WideChar($D83D) + WideChar($DE00) + 'c' + #1105;
  U := Copy(W, 1, 10);
  Show('lacking', U);
  // Every byte keeps its value through the UTF-16 form (0x98 included).
  S := '';
  for I := 0 to 255 do S := S + Chr(I);
  T := Copy(S, 1, 256);
  I := 0;
  while (I < 256) and (T[I + 1] = Chr(I)) do Inc(I);
  Writeln('bytes kept ' + IntToStr(I) + ' ' + IntToStr(Pos(Chr($98), S)));
end.
// expect: copy 1 6: [Привет] 6
// expect: copy 0 2: [Пр] 2
// expect: copy -5 3: [При] 3
// expect: copy 9 100: [мир] 3
// expect: copy 11 1: [р] 1
// expect: copy 12 1: [] 0
// expect: copy 3 0: [] 0
// expect: copy 3 -1: [] 0
// expect: copy empty: [] 0
// expect: pos 9 1 10 0 0
// expect: pos long 97 96 94 0 100 0 1
// expect: after set char: [при] 3
// expect: grow: [абв] 3
// expect: grow: [ббвг] 4
// expect: grow: [вбвгг] 5
// expect: after append: [ир!ё] 4
// expect: pos after append 13
// expect: shared: [пр] 2
// expect: changed owner: [пРи] 3
// expect: other owner: [при] 3
// expect: set length: [пРив] 4
// expect: insert: [<прЖЖивет, мир!ё>] 17
// expect: delete: [<Живет, мир!ё] 13
// expect: delete all: [] 0
// expect: string of char: [яяяяя] 5
// expect: string of wide char: [ЁЁ] 2
// expect: string of none: [] 0
// expect: upper: [ЁЛКА ABC] 8
// expect: lower: [ёлка abc] 8
// expect: trim: [край] 4
// expect: compare -1 0 True
// expect: lacking: [a?b?cё] 6
// expect: bytes kept 256 153
