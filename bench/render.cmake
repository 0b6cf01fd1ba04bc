# The painter's frame costs (needs the platform library and its pictures and fonts).
add_executable(render_bench render_bench.cpp)
target_link_libraries(render_bench PRIVATE forest_platform benchmark::benchmark)
forest_warnings(render_bench)
