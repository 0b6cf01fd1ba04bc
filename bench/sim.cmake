# The simulator's speed: spins per second per core, speed-up over real time, cost per firing.
if(TARGET forest_sim)
  add_executable(sim_bench ${CMAKE_CURRENT_LIST_DIR}/sim_bench.cpp)
  target_link_libraries(sim_bench PRIVATE forest_sim benchmark::benchmark)
  forest_warnings(sim_bench)
endif()

# The outcome engine beside the machine engine, in one run.
if(TARGET forest_sim)
  add_executable(outcome_bench ${CMAKE_CURRENT_LIST_DIR}/outcome_bench.cpp)
  target_link_libraries(outcome_bench PRIVATE forest_sim benchmark::benchmark)
  forest_warnings(outcome_bench)
endif()
