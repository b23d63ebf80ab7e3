print("wrap from data")
function generic_wrap(callback, ...) return callback(...) end
function UI_Loop() end
function render() end
function gcstep() end
function fuckshit() end
