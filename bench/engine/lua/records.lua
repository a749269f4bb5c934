local function run()
  local p = {}
  for i = 0, 999 do
    p[i] = {x = i, y = i * 0.5, vx = 1.5, vy = -0.75, hits = 0}
  end
  for step = 1, 10000 do
    for i = 0, 999 do
      local q = p[i]
      q.x = q.x + q.vx
      q.y = q.y + q.vy
      if q.x > 1000 or q.x < 0 then q.vx = -q.vx; q.hits = q.hits + 1 end
      if q.y > 1000 or q.y < 0 then q.vy = -q.vy; q.hits = q.hits + 1 end
    end
  end
  local total = 0
  for i = 0, 999 do total = total + p[i].hits end
  return total
end
print(run())
