// Format with array of const, IntToHex, StrToFloat, conversion errors.
var d: Double;
begin
  Writeln(Format('%d items, %s, %.2f, %x, %5d|%-4s|', [3, 'text', 2.5, 255, 42, 'ab']));
  Writeln(IntToHex(255, 4) + ' ' + IntToStr(StrToInt('$10')));
  d := StrToFloat('1.25');
  Writeln(FloatToStr(d * 2));
  try
    StrToInt('12x');
  except
    on E: EConvertError do Writeln(E.Message);
  end;
end.
// expect: 3 items, text, 2.50, FF,    42|ab  |
// expect: 00FF 16
// expect: 2.5
// expect: '12x' is not a valid integer value
