# The scripts' random numbers use Lua's C API (and Boost.Random's headers).
target_link_libraries(torvy PUBLIC lua)
