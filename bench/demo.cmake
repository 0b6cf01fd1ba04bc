# The game with a forced opening, for screenshots and cost measurements.
add_executable(forest-spring-demo demo/main.cpp demo/scenario_random.cpp)
target_include_directories(forest-spring-demo PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/demo)
target_link_libraries(forest-spring-demo PRIVATE forest_platform)
forest_warnings(forest-spring-demo)

# How soon a cue is heard after its play command, on SDL's disk driver.
add_executable(cue_delay cue_delay.cpp)
target_link_libraries(cue_delay PRIVATE forest_platform)
forest_warnings(cue_delay)
