// ksrun installs the system layer's OS errors: SysErrorMessage has the
// system's texts, and RaiseLastOSError after a failed open names its cause.
var F: TFileStream;

procedure Check(const Got, Expected: string);
begin
  if Got = Expected then Writeln('ok') else Writeln('got [' + Got + ']');
end;

procedure OpenAndRaise(const Name: WideString; const Expected: string);
begin
  try
    F := TFileStream.Create(Name, fmOpenRead);
    F.Free;
    Writeln('opened ' + Name);
  except
    try
      RaiseLastOSError;
    except
      Check(ExceptionMessage, Expected);
    end;
  end;
end;

begin
  Check(SysErrorMessage(2), 'The system cannot find the file specified');
  Check(SysErrorMessage(5), 'Access is denied');
  OpenAndRaise('/proc/self/no-such-file',
    'System Error.  Code: 2.'#13#10'The system cannot find the file specified');
  OpenAndRaise('/no-such-folder-of-kestrune/file.txt',
    'System Error.  Code: 3.'#13#10'The system cannot find the path specified');
  OpenAndRaise('/', 'System Error.  Code: 5.'#13#10'Access is denied');
end.
