// on E: T handlers match by class; E gives the message; raise of objects.
procedure Check(n: Integer);
var z: Integer;
begin
  z := 0;
  case n of
    1: n := n div z;
    2: raise EConvertError.Create('bad number');
    3: raise Exception.Create('plain');
  end;
end;
var i: Integer;
begin
  for i := 1 to 3 do
    try
      Check(i);
    except
      on E: EDivByZero do Writeln('div: ' + E.Message);
      on E: EConvertError do Writeln('convert: ' + E.Message);
      on E: Exception do Writeln('other ' + E.ClassName + ': ' + E.Message);
    end;
  try
    Check(2);
  except
    on EDivByZero do Writeln('wrong');
    else Writeln('else part');
  end;
  try
    try
      Check(1);
    except
      on E: EConvertError do Writeln('wrong');
    end;
  except
    on E: EIntError do Writeln('unmatched goes on: ' + E.ClassName);
  end;
end.
// expect: div: Division by zero
// expect: convert: bad number
// expect: other Exception: plain
// expect: else part
// expect: unmatched goes on: EDivByZero
