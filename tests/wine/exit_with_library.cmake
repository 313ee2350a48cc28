# The program that exits with the library still loaded (the exports test runs it).
add_executable(exit_with_library ${CMAKE_CURRENT_SOURCE_DIR}/exit_with_library.cpp)
target_include_directories(exit_with_library PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests/common)
target_link_libraries(exit_with_library PRIVATE user32 gdi32 shell32)
target_link_options(exit_with_library PRIVATE ${LAUVIK_STATIC_RUNTIME})
add_dependencies(exports_test exit_with_library)
