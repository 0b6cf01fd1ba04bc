# The page: the core behind a thin layer over the browser's canvas, audio and input.
# The game's home page, served with the page (relative to it).
set(FOREST_HOME_PAGE "home/index.html" CACHE STRING "The address the HP button opens")

add_executable(forest-spring-web
  ${CMAKE_CURRENT_SOURCE_DIR}/canvas.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/controls.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/faces.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/facts.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/game.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/records.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/services.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/settings.cpp)
target_include_directories(forest-spring-web PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(forest-spring-web PRIVATE forest_paint forest_records forest_settings
  forest_controls)
target_compile_definitions(forest-spring-web PRIVATE FOREST_HOME_PAGE="${FOREST_HOME_PAGE}")
forest_warnings(forest-spring-web)
# A module the page instantiates itself once its fonts and pictures are in.
target_link_options(forest-spring-web PRIVATE
  -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createForestModule
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16MB -sFILESYSTEM=0
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']")
set_target_properties(forest-spring-web PROPERTIES OUTPUT_NAME forest SUFFIX ".js")

# The same facts for the site's tools, under node: make_site.sh asks it which files to ship.
set_target_properties(forest-facts PROPERTIES SUFFIX ".js")
target_link_options(forest-facts PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1)
add_dependencies(forest-spring-web forest-facts)

# The data counter: a module of its own, which the page loads after the first board.
add_executable(forest-counter-web
  ${CMAKE_CURRENT_SOURCE_DIR}/canvas.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/counter.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/counter_main.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/faces.cpp)
target_include_directories(forest-counter-web PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(forest-counter-web PRIVATE forest_paint forest_records)
forest_warnings(forest-counter-web)
target_link_options(forest-counter-web PRIVATE
  -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createCounterModule
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16MB -sFILESYSTEM=0
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']")
set_target_properties(forest-counter-web PROPERTIES OUTPUT_NAME forest-counter SUFFIX ".js")
add_dependencies(forest-spring-web forest-counter-web)
