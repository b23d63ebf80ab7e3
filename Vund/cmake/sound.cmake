# The sound back end: OpenAL Soft for mixing, libsndfile for decoding. Only
# SoundAl.cpp sees them; Sound.cpp in vund calls it, so vund's users get it.
find_package(OpenAL REQUIRED)
find_path(SNDFILE_INCLUDE_DIR sndfile.h REQUIRED)
find_library(SNDFILE_LIBRARY sndfile REQUIRED)

add_library(vund_sound_al STATIC source/SoundAl.cpp)
target_include_directories(vund_sound_al PUBLIC ${CMAKE_SOURCE_DIR}/Vund/source)
target_include_directories(vund_sound_al PRIVATE ${OPENAL_INCLUDE_DIR} ${SNDFILE_INCLUDE_DIR})
target_link_libraries(vund_sound_al PRIVATE ${OPENAL_LIBRARY} ${SNDFILE_LIBRARY})

target_link_libraries(vund PUBLIC vund_sound_al)
