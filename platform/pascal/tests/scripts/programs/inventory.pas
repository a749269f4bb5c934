// A stock list as a script keeps one: records with strings and arrays in
// them, local dynamic arrays grown and sorted in place, strings edited in
// place, var parameters, nested routines, a string list object and
// exceptions raised and caught on the way.
program Inventory;

type
  TItem = record
    Code: string;
    Name: string;
    Qty: Integer;
    Price: Double;
    Tags: array of string;
  end;
  TItems = array of TItem;

var
  Log: TStrList;

procedure Note(const S: string);
begin
  Log.Add(S);
end;

function MakeItem(const Code, Name: string; Qty: Integer; Price: Double): TItem;
begin
  Result.Code := Code;
  Result.Name := Name;
  Result.Qty := Qty;
  Result.Price := Price;
  SetLength(Result.Tags, 0);
end;

procedure AddTag(var It: TItem; const Tag: string);
var
  n: Integer;
begin
  n := Length(It.Tags);
  SetLength(It.Tags, n + 1);
  It.Tags[n] := Tag;
end;

// Upper-case code without the dashes, padded with zeros to six characters.
function NormalCode(Code: string): string;
var
  i: Integer;
  s: string;
begin
  s := UpperCase(Trim(Code));
  i := Pos('-', s);
  while i > 0 do begin
    Delete(s, i, 1);
    i := Pos('-', s);
  end;
  while Length(s) < 6 do
    Insert('0', s, 1);
  for i := 1 to Length(s) do
    if s[i] = 'O' then s[i] := '0';
  Code := s; // a value parameter edited in place changes nothing outside
  Result := Code;
end;

procedure SortByCode(var Items: TItems);
var
  i, j: Integer;
  t: TItem;
begin
  for i := 1 to High(Items) do begin
    t := Items[i];
    j := i - 1;
    while (j >= 0) and (Items[j].Code > t.Code) do begin
      Items[j + 1] := Items[j];
      Dec(j);
    end;
    Items[j + 1] := t;
  end;
end;

function TotalValue(const Items: TItems): Double;
var
  i: Integer;
begin
  Result := 0;
  for i := 0 to High(Items) do
    Result := Result + Items[i].Qty * Items[i].Price;
end;

procedure Take(var It: TItem; Count: Integer);
begin
  if Count > It.Qty then
    raise Exception.Create('only ' + IntToStr(It.Qty) + ' of ' + It.Code);
  It.Qty := It.Qty - Count;
end;

function Report(const Items: TItems): string;
var
  i, k: Integer;
  line, tags: string;

  procedure Pad(var S: string; Width: Integer);
  begin
    while Length(S) < Width do
      S := S + '.';
  end;

begin
  Result := '';
  for i := 0 to High(Items) do begin
    line := Items[i].Code + ' ' + Items[i].Name;
    Pad(line, 20);
    tags := '';
    for k := 0 to High(Items[i].Tags) do begin
      if tags <> '' then tags := tags + ',';
      tags := tags + Items[i].Tags[k];
    end;
    line := line + Format('%4d', [Items[i].Qty]) + ' [' + tags + ']';
    Note(line);
  end;
  Result := IntToStr(Length(Items)) + ' items';
end;

procedure Run;
var
  items: TItems;
  names: array of string;
  i, misses: Integer;
  orders: array of Integer;
begin
  SetLength(items, 0);
  SetLength(names, 4);
  names[0] := 'ab-12'; names[1] := ' x7 '; names[2] := 'co-o4'; names[3] := 'q';
  for i := 0 to High(names) do begin
    SetLength(items, Length(items) + 1);
    items[High(items)] := MakeItem(NormalCode(names[i]), 'item' + IntToStr(i),
                                   (i + 1) * 5, 1.5 * (i + 1));
  end;
  Writeln(names[0] + ' ' + names[2]);
  AddTag(items[0], 'red');
  AddTag(items[0], 'big');
  AddTag(items[2], 'new');
  SortByCode(items);
  Writeln(Report(items));
  Writeln(FloatToStr(TotalValue(items)));

  SetLength(orders, 5);
  orders[0] := 3; orders[1] := 30; orders[2] := 2; orders[3] := 4; orders[4] := 100;
  misses := 0;
  for i := 0 to High(orders) do
    try
      Take(items[i mod Length(items)], orders[i]);
    except
      on E: Exception do begin
        Inc(misses);
        Note('refused: ' + E.Message);
      end;
    end;
  Writeln('misses ' + IntToStr(misses));
  Writeln(FloatToStr(TotalValue(items)));
  // Dropping an element: the ones after it move down.
  for i := 1 to High(items) - 1 do
    items[i] := items[i + 1];
  SetLength(items, Length(items) - 1);
  Writeln(items[0].Code + ' ' + items[1].Code + ' ' + items[2].Code + ' ' +
          IntToStr(Length(items[0].Tags)));
end;

var
  n: Integer;
begin
  Log := TStrList.Create;
  try
    Run;
    for n := 0 to Log.Count - 1 do
      Writeln(Log[n]);
  finally
    Log.Free;
  end;
end.
// expect: ab-12 co-o4
// expect: 4 items
// expect: 225
// expect: misses 2
// expect: 186
// expect: 00000Q 00AB12 00C004 0
// expect: 00000Q item3........  20 []
// expect: 0000X7 item1........  10 []
// expect: 00AB12 item0........   5 [red,big]
// expect: 00C004 item2........  15 [new]
// expect: refused: only 10 of 0000X7
// expect: refused: only 17 of 00000Q
