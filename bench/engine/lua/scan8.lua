-- scan8.pas: a window of the text taken with string.sub, searched with
-- string.find (plain), then the field taken with string.sub; twenty passes.
local parts = {}
for i = 1, 20000 do
  parts[#parts + 1] = '<td class="t">\199\224\239\232\241\252 ' .. tostring(i) ..
    ' \151 \240\224\231\228\224\247\224</td><a href="/f/' .. tostring(i * 7) .. '">x</a>\r\n'
end
local s = table.concat(parts)
local count, sum
local len = #s
for r = 1, 20 do
  count, sum = 0, 0
  local p = 1
  while p <= len do
    local i = string.find(string.sub(s, p, p + 79), 'href="', 1, true)
    if i == nil then break end
    p = p + i + 5
    local j = string.find(string.sub(s, p, p + 39), '"', 1, true)
    local field = string.sub(s, p, p + j - 2)
    sum = sum + #field + string.byte(field, #field)
    count = count + 1
    p = p + j
  end
end
print(len .. ' ' .. count .. ' ' .. sum)
