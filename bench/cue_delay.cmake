# How soon a cue is heard after its play command, on SDL's disk driver.
add_executable(cue_delay cue_delay.cpp)
target_link_libraries(cue_delay PRIVATE forest_platform)
forest_warnings(cue_delay)

# The records file after an hour of play in virtual time.
add_executable(records_hour records_hour.cpp)
target_link_libraries(records_hour PRIVATE forest_platform)
forest_warnings(records_hour)
