# The scene and template formatter. The function lives in a library of its own so that the
# tests check the repository's files with the very code that writes them.

add_library(teeter_scene_format STATIC ${CMAKE_CURRENT_LIST_DIR}/scene_format.cpp)
target_include_directories(teeter_scene_format PUBLIC ${CMAKE_SOURCE_DIR}/tools)
target_compile_options(teeter_scene_format PRIVATE ${TEETER_WARNINGS})
target_link_libraries(teeter_scene_format PUBLIC nlohmann_json::nlohmann_json)

add_executable(scenefmt ${CMAKE_CURRENT_LIST_DIR}/scenefmt.cpp)
target_compile_options(scenefmt PRIVATE ${TEETER_WARNINGS})
target_link_libraries(scenefmt PRIVATE teeter_scene_format)
set_target_properties(scenefmt PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The test target is made after this file is included.
function(teeter_scene_format_hook_tests)
  if(TARGET teeter_tests)
    target_link_libraries(teeter_tests PRIVATE teeter_scene_format)
    add_dependencies(teeter_tests scenefmt)
    target_compile_definitions(teeter_tests PRIVATE TEETER_SCENEFMT="$<TARGET_FILE:scenefmt>")
  endif()
endfunction()
cmake_language(DEFER CALL teeter_scene_format_hook_tests)
