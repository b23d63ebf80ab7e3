-- Every call from the engine comes through here: one place to add tracing
-- or error handling for the whole game.
function generic_wrap(callback, ...)
  return callback(...)
end
