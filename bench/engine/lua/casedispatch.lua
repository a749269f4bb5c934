local function run()
  local acc = 1
  for i = 1, 40000000 do
    local op = i & 7
    if op == 0 then acc = acc + 3
    elseif op == 1 then acc = acc - 1
    elseif op == 2 then acc = acc ~ i
    elseif op == 3 then acc = acc + (i & 15)
    elseif op == 4 then acc = acc << 1
    elseif op == 5 then acc = acc >> 1
    elseif op == 6 then acc = acc + 7
    else acc = acc - 2 end
    acc = acc & 0xFFFFF
  end
  return acc
end
print(run())
