local function run()
  local s = 0
  for i = 1, 40000000 do
    s = (s + (i // 3) + (i % 7) + (i & 255)) & 0xFFFFFF
  end
  return s
end
print(run())
