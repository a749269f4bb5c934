local function fail(n)
  if n >= 0 then error("fail") end
end
local function run()
  local caught = 0
  for i = 1, 1000000 do
    local ok = pcall(fail, i)
    if not ok then caught = caught + 1 end
  end
  return caught
end
print(run())
