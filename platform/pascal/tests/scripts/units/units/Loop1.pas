unit Loop1;
uses Loop2;
end.
