// Nested routines read and write the outer routine's strings, records,
// parameters and arrays; var arguments reach locals of any type.
type TPair = record A, B: string; end;
function Outer(const Prefix: string; N: Integer): string;
var Acc: string; P: TPair; Count: Integer; Arr: array of Integer; F: Double;
  procedure Add(const S: string);
  begin
    Acc := Acc + Prefix + S;
    Inc(Count);
    P.A := P.A + S;
    SetLength(Arr, Length(Arr) + 1);
    Arr[High(Arr)] := N * Count;
    F := F + 0.5;
  end;
  procedure Twice;
    procedure Deeper;
    begin
      Add('d');
    end;
  begin
    Deeper;
    Add('t');
  end;
begin
  Acc := '';
  Count := 0;
  F := 0;
  Add('x');
  Twice;
  Result := Acc + ' ' + P.A + ' ' + IntToStr(Count) + ' ' + IntToStr(Arr[2]) + ' ' + FloatToStr(F);
end;
procedure Bump(var I: Integer; var S: string; var D: Double; var B: Byte);
begin
  Inc(I); S := S + '+'; D := D * 2; B := B + 200;
end;
var I: Integer; S: string; D: Double; B: Byte;
procedure Local;
var LI: Integer; LS: string; LD: Double; LB: Byte;
begin
  LI := 1; LS := 'l'; LD := 1.5; LB := 100;
  Bump(LI, LS, LD, LB);
  Writeln(IntToStr(LI) + ' ' + LS + ' ' + FloatToStr(LD) + ' ' + IntToStr(LB));
end;
begin
  Writeln(Outer('>', 5));
  I := 1; S := 'g'; D := 2; B := 60;
  Bump(I, S, D, B);
  Writeln(IntToStr(I) + ' ' + S + ' ' + FloatToStr(D) + ' ' + IntToStr(B));
  Local;
end.
// expect: >x>d>t xdt 3 15 1.5
// expect: 2 g+ 4 4
// expect: 2 l+ 3 44
