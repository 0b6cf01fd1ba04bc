# How soon a cue is heard after its play command, on SDL's disk driver.
add_executable(cue_delay cue_delay.cpp)
target_link_libraries(cue_delay PRIVATE forest_platform)
forest_warnings(cue_delay)
