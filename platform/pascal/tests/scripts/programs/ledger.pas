// A small ledger: entries parsed from text lines into records, amounts in
// Currency and totals in Int64, a filter chosen through a procedural value,
// wide strings edited in place, sets of kinds, a record returned from a
// function, and a failed posting that rolls back through finally and
// re-raise.
program Ledger;

type
  TKind = (kIncome, kExpense, kTransfer);
  TKinds = set of TKind;
  TEntry = record
    Day: Integer;
    Kind: TKind;
    Amount: Currency;
    Memo: WideString;
  end;
  TEntries = array of TEntry;
  TFilter = function(const E: TEntry): Boolean;
  TSummary = record
    Count: Integer;
    Income, Expense: Currency;
    Cents: Int64;
  end;

function KindOf(const S: string): TKind;
begin
  case S of
    'in': Result := kIncome;
    'out': Result := kExpense;
    'move': Result := kTransfer;
  else
    raise Exception.Create('unknown kind ' + S);
  end;
end;

// "day;kind;amount;memo"
function Parse(Line: string): TEntry;
var
  p: Integer;
  field: string;

  function NextField: string;
  begin
    p := Pos(';', Line);
    if p = 0 then p := Length(Line) + 1;
    Result := Copy(Line, 1, p - 1);
    Delete(Line, 1, p);
  end;

begin
  Result.Day := StrToInt(NextField);
  Result.Kind := KindOf(NextField);
  field := NextField;
  p := Pos(',', field);
  if p > 0 then field[p] := '.';
  Result.Amount := StrToFloat(field);
  Result.Memo := NextField;
end;

function IsBig(const E: TEntry): Boolean;
begin
  Result := E.Amount >= 100;
end;

function IsEarly(const E: TEntry): Boolean;
begin
  Result := E.Day <= 10;
end;

function Summarise(const Entries: TEntries; Filter: TFilter; Kinds: TKinds): TSummary;
var
  i: Integer;
begin
  Result.Count := 0;
  Result.Income := 0;
  Result.Expense := 0;
  Result.Cents := 0;
  for i := 0 to High(Entries) do
    if (Entries[i].Kind in Kinds) and Filter(Entries[i]) then begin
      Inc(Result.Count);
      if Entries[i].Kind = kIncome then
        Result.Income := Result.Income + Entries[i].Amount
      else
        Result.Expense := Result.Expense + Entries[i].Amount;
      Result.Cents := Result.Cents + Round(Entries[i].Amount * 100);
    end;
end;

procedure Post(var Entries: TEntries; const Line: string);
var
  n: Integer;
begin
  n := Length(Entries);
  SetLength(Entries, n + 1);
  try
    Entries[n] := Parse(Line);
  except
    SetLength(Entries, n); // the half-made entry goes
    raise;
  end;
end;

function Tagged(const E: TEntry): WideString;
var
  w: WideString;
  i: Integer;
begin
  w := E.Memo;
  for i := 1 to Length(w) do
    if w[i] = ' ' then w[i] := '_';
  Insert('[', w, 1);
  w := w + ']';
  Result := IntToStr(E.Day) + w;
end;

var
  book: TEntries;
  s: TSummary;
  lines: array of string;
  i, failed: Integer;
begin
  SetLength(lines, 6);
  lines[0] := '3;in;1200,50;salary march';
  lines[1] := '5;out;45.20;food';
  lines[2] := '12;out;300;rent part';
  lines[3] := '14;gift;10;???';
  lines[4] := 'x;in;1;bad day';
  lines[5] := '20;move;150;to savings';
  failed := 0;
  for i := 0 to High(lines) do
    try
      Post(book, lines[i]);
    except
      on E: Exception do begin
        Inc(failed);
        Writeln('line ' + IntToStr(i) + ': ' + E.Message);
      end;
    end;
  Writeln(IntToStr(Length(book)) + ' posted, ' + IntToStr(failed) + ' failed');
  s := Summarise(book, @IsBig, [kIncome, kExpense, kTransfer]);
  Writeln(IntToStr(s.Count) + ' big: in ' + CurrToStr(s.Income) + ' out ' + CurrToStr(s.Expense) +
          ' cents ' + IntToStr(s.Cents));
  s := Summarise(book, @IsEarly, [kExpense]);
  Writeln(IntToStr(s.Count) + ' early expense: ' + CurrToStr(s.Expense));
  for i := 0 to High(book) do
    Writeln(Tagged(book[i]));
end.
// expect: line 3: unknown kind gift
// expect: line 4: 'x' is not a valid integer value
// expect: 4 posted, 2 failed
// expect: 3 big: in 1200.5 out 450 cents 165050
// expect: 1 early expense: 45.2
// expect: 3[salary_march]
// expect: 5[food]
// expect: 12[rent_part]
// expect: 20[to_savings]
