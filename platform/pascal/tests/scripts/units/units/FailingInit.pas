unit FailingInit;
var Z: Integer;
initialization
  Z := Z div Z;
end.
