function continue() end
