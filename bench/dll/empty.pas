// Start-up alone: the plug-ins declared and bound, an empty run.
begin
end.
