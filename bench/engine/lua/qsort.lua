local function sort(a, lo, hi)
  while lo < hi do
    local i, j = lo, hi
    local p = a[(lo + hi) // 2]
    while i <= j do
      while a[i] < p do i = i + 1 end
      while a[j] > p do j = j - 1 end
      if i <= j then
        a[i], a[j] = a[j], a[i]
        i = i + 1; j = j - 1
      end
    end
    if j - lo < hi - i then
      sort(a, lo, j); lo = i
    else
      sort(a, i, hi); hi = j
    end
  end
end
local function run()
  local a = {}
  local seed = 42
  for i = 0, 999999 do
    seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
    a[i] = seed % 1000000
  end
  sort(a, 0, 999999)
  local check = 0
  for i = 1, 999999 do
    if a[i - 1] > a[i] then check = -1000000 end
  end
  return check + a[0] + a[500000] + a[999999]
end
print(run())
