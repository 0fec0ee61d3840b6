# The table compiler and the binary data tables it makes from the text sources in
# resources/Tables/ (one <table>.tsv each) into ${TEETER_ASSET_DIR}/Tables/<table>.bytes.

add_executable(tablec ${CMAKE_CURRENT_LIST_DIR}/tablec.cpp ${CMAKE_SOURCE_DIR}/src/foundation/table_bytes.cpp)
target_include_directories(tablec PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(tablec PRIVATE ${TEETER_WARNINGS})
set_target_properties(tablec PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

set(TEETER_TABLE_OUTPUTS)
foreach(table banid rank shop)
  set(source ${CMAKE_SOURCE_DIR}/resources/Tables/${table}.tsv)
  set(output ${TEETER_ASSET_DIR}/Tables/${table}.bytes)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TEETER_ASSET_DIR}/Tables
    COMMAND $<TARGET_FILE:tablec> build ${table} ${source} ${output}
    DEPENDS tablec ${source}
    COMMENT "Compiling table ${table}"
    VERBATIM)
  list(APPEND TEETER_TABLE_OUTPUTS ${output})
endforeach()
add_custom_target(tables ALL DEPENDS ${TEETER_TABLE_OUTPUTS})

# The tests read the built tables and run tablec; their target is made after this file is
# included, so hook it up once the whole directory has been processed.
function(teeter_tables_hook_tests)
  if(TARGET teeter_tests)
    add_dependencies(teeter_tests tables)
    target_compile_definitions(teeter_tests PRIVATE TEETER_TABLEC="$<TARGET_FILE:tablec>")
  endif()
endfunction()
cmake_language(DEFER CALL teeter_tables_hook_tests)
