local function f()
  repeat
    if true then continue end
    local b = 1
  until b == nil
  return 'ended'
end
print(f())
