// Components owned by components, free notification and actions with
// handlers.
var
  Root: TComponent;
  A: TBasicAction;
  Log: TStringList;

procedure Run(Sender: TObject);
begin
  Log.Add('run ' + TComponent(Sender).Name);
end;

begin
  Log := TStringList.Create;
  Root := TComponent.Create(nil);
  Root.Name := 'Root';
  A := TBasicAction.Create(Root);
  A.Name := 'ActSave';
  A.OnExecute := @Run;
  if A.Execute then Log.Add('executed');
  if not A.Update then Log.Add('no update handler');
  A.ActionComponent := Root;
  Writeln(Log.CommaText + ' ' + A.ActionComponent.Name + ' ' + IntToStr(Root.ComponentCount));
  // expect: "run ActSave",executed,"no update handler" Root 1
  try
    A.Name := 'ActSave';
    TBasicAction.Create(Root).Name := 'actsave';
  except
    Writeln(ExceptionClassName + ': ' + ExceptionMessage);
  end;
  // expect: EComponentError: A component named actsave already exists
  Writeln(IntToStr(Root.ComponentCount) + ' ' + Root.Components[0].Name);
  // expect: 2 ActSave
  Root.Free;
  try
    A.Execute;
  except
    Writeln(ExceptionClassName);
  end;
  // expect: EAccessViolation
  Log.Free;
end.
