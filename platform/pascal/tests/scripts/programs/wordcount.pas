// A text report as a script builds one: words split out of lines by hand,
// counted in a string list with a parallel array of counts, cleaned of
// punctuation in place, sorted by count with a recursive routine over a
// var array, nested routines that reach the variables around them, and
// errors of the input caught and counted.
program WordCount;

type
  TCount = record
    Word: string;
    N: Integer;
  end;
  TCounts = array of TCount;

// Lower case, letters and digits only; '' when nothing is left.
function Clean(W: string): string;
var
  i: Integer;
begin
  W := LowerCase(W);
  i := 1;
  while i <= Length(W) do
    if ((W[i] >= 'a') and (W[i] <= 'z')) or ((W[i] >= '0') and (W[i] <= '9')) then
      Inc(i)
    else
      Delete(W, i, 1);
  Result := W;
end;

procedure Split(const Line: string; var Words: array of string; var Count: Integer);
var
  i, start: Integer;
begin
  Count := 0;
  start := 1;
  for i := 1 to Length(Line) + 1 do
    if (i > Length(Line)) or (Line[i] = ' ') then begin
      if (i > start) and (Count <= High(Words)) then begin
        Words[Count] := Copy(Line, start, i - start);
        Inc(Count);
      end;
      start := i + 1;
    end;
end;

procedure SortCounts(var A: TCounts; Lo, Hi: Integer);
var
  i, j: Integer;
  pivot, t: TCount;
begin
  if Lo >= Hi then Exit;
  pivot := A[(Lo + Hi) div 2];
  i := Lo;
  j := Hi;
  while i <= j do begin
    while (A[i].N > pivot.N) or ((A[i].N = pivot.N) and (A[i].Word < pivot.Word)) do Inc(i);
    while (A[j].N < pivot.N) or ((A[j].N = pivot.N) and (A[j].Word > pivot.Word)) do Dec(j);
    if i <= j then begin
      t := A[i]; A[i] := A[j]; A[j] := t;
      Inc(i); Dec(j);
    end;
  end;
  SortCounts(A, Lo, j);
  SortCounts(A, i, Hi);
end;

function Analyse(const Lines: array of string): string;
var
  seen: TStrList;
  counts: array of Integer;
  words: array[0..15] of string;
  result_: TCounts;
  i, k, n, idx, total, bad: Integer;
  w: string;

  procedure Count(const Word: string);
  begin
    idx := seen.IndexOf(Word);
    if idx < 0 then begin
      idx := seen.Add(Word);
      SetLength(counts, idx + 1);
      counts[idx] := 0;
    end;
    counts[idx] := counts[idx] + 1;
    Inc(total);
  end;

  function Number(const Word: string): Integer;
  begin
    Result := StrToInt(Word);
    if Result > 1000 then
      raise Exception.Create('too big: ' + Word);
  end;

begin
  seen := TStrList.Create;
  total := 0;
  bad := 0;
  try
    for i := 0 to High(Lines) do begin
      Split(Lines[i], words, n);
      for k := 0 to n - 1 do begin
        w := Clean(words[k]);
        if w = '' then Continue;
        if (w[1] >= '0') and (w[1] <= '9') then
          try
            Count('#' + IntToStr(Number(w)));
          except
            on E: EConvertError do Inc(bad);
            on E: Exception do begin
              Inc(bad);
              Writeln(E.Message);
            end;
          end
        else
          Count(w);
      end;
    end;
    SetLength(result_, seen.Count);
    for i := 0 to seen.Count - 1 do begin
      result_[i].Word := seen[i];
      result_[i].N := counts[i];
    end;
    SortCounts(result_, 0, High(result_));
    Result := '';
    for i := 0 to High(result_) do
      if result_[i].N > 1 then begin
        if Result <> '' then Result := Result + ' ';
        Result := Result + result_[i].Word + '=' + IntToStr(result_[i].N);
      end;
    Result := IntToStr(total) + ' words, ' + IntToStr(seen.Count) + ' distinct, ' +
              IntToStr(bad) + ' bad: ' + Result;
  finally
    seen.Free;
  end;
end;

var
  text: array of string;
begin
  SetLength(text, 4);
  text[0] := 'The cat, the DOG and the bird.';
  text[1] := '  a dog! 12 dogs and 7x birds ';
  text[2] := 'the end 12 5000 --';
  text[3] := '';
  Writeln(Clean('It''s-OK!'));
  Writeln(Analyse(text));
end.
// expect: itsok
// expect: too big: 5000
// expect: 16 words, 10 distinct, 2 bad: the=4 #12=2 and=2 dog=2
