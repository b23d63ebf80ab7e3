function generic_wrap(callback, ...)
  return callback(...)
end
