function generic_wrap() error("the broken wrap ran") end
error("broken wrap")
