while true do
  continue
  x = 1
end
