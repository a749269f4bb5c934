// An Int64 or Cardinal index into a static array is checked whole: 2^32 + 1
// is out of range, not element 1; bounds beyond 32 bits index as written.
var
  A: array[0..3] of Integer;
  Far: array[4294967296..4294967297] of Integer;
  I: Int64; C: Cardinal;
begin
  A[1] := 11;
  I := 4294967297; // 2^32 + 1
  try
    A[I] := 99;
    Writeln('written');
  except
    Writeln('write: ' + ExceptionClassName);
  end;
  try
    Writeln(IntToStr(A[I]));
  except
    Writeln('read: ' + ExceptionClassName);
  end;
  I := Low(Int64);
  try
    A[I] := 1;
  except
    Writeln('Low(Int64): ' + ExceptionClassName);
  end;
  C := 4294967295;
  try
    A[C] := 1;
  except
    Writeln('High(Cardinal): ' + ExceptionClassName);
  end;
  I := 3; C := 2;
  A[I] := 33; A[C] := 22;
  Writeln(IntToStr(A[1]) + ' ' + IntToStr(A[2]) + ' ' + IntToStr(A[3]));
  I := 4294967297;
  Far[I] := 7; Far[I - 1] := 6;
  Writeln(IntToStr(Far[4294967296]) + ' ' + IntToStr(Far[I]));
  try
    Far[1] := 0;
  except
    Writeln('Far[1]: ' + ExceptionClassName);
  end;
end.
// expect: write: ERangeError
// expect: read: ERangeError
// expect: Low(Int64): ERangeError
// expect: High(Cardinal): ERangeError
// expect: 11 22 33
// expect: 6 7
// expect: Far[1]: ERangeError
