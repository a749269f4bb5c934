unit Loop2;
uses Loop1;
end.
