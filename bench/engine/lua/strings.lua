local function run()
  local s = ""
  for i = 1, 200000 do
    s = s .. "ab" .. tostring(i % 10) .. ";"
  end
  local count, total, p = 0, 0, 1
  local len = #s
  while p <= len do
    local i = string.find(string.sub(s, p, p + 7), ";", 1, true)
    if i == nil then break end
    local piece = string.sub(s, p, p + i - 2)
    total = total + #piece + string.byte(piece, 3)
    count = count + 1
    p = p + i
  end
  return count * 1000 + total % 1000
end
print(run())
