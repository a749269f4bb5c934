local function run()
  local count = 0
  for y = 0, 599 do
    for x = 0, 799 do
      local cr = x / 400.0 - 1.5
      local ci = y / 300.0 - 1.0
      local zr, zi = 0.0, 0.0
      local k = 0
      while k < 100 and zr * zr + zi * zi < 4.0 do
        local t = zr * zr - zi * zi + cr
        zi = 2.0 * zr * zi + ci
        zr = t
        k = k + 1
      end
      count = count + k
    end
  end
  return count
end
print(run())
