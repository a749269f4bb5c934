var a: array of Int64;
begin
  SetLength(a, 2000000000);
end.
// expect runtime error: [Runtime error] out_of_memory.pas (3:3): EOutOfMemory: Out of memory
