# The level checker: included from tools/CMakeLists.txt.
add_executable(velmora_level_checker ${CMAKE_CURRENT_LIST_DIR}/level_checker.cpp)
target_link_libraries(velmora_level_checker PRIVATE velmora_level_data velmora_warnings)

if(VELMORA_TESTS)
  # Every shipped level and car file loads and passes the design checks.
  add_test(NAME level_checker.shipped_assets
           COMMAND velmora_level_checker ${PROJECT_SOURCE_DIR}/assets)
  # A broken copy is refused with the file, the JSON path and what was expected.
  add_test(NAME level_checker.broken_copy
           COMMAND ${CMAKE_COMMAND}
                   -DCHECKER=$<TARGET_FILE:velmora_level_checker>
                   -DASSETS=${PROJECT_SOURCE_DIR}/assets
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/level_checker_broken
                   -P ${CMAKE_CURRENT_LIST_DIR}/level_checker_broken.cmake)
endif()
