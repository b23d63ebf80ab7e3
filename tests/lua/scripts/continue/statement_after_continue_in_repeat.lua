repeat
  continue
  x = 1
until true
