# binsweep_test starts the real binsweep.exe, so that is built first; the test also learns which HOME is the
# build tree's throwaway one, and refuses to empty any other bin. `file` checks the program's kind.
add_dependencies(binsweep_test binsweep)
target_compile_definitions(binsweep_test PRIVATE LAUVIK_TEST_HOME="${WINE_ROOT}/home")
find_program(LAUVIK_FILE_COMMAND file REQUIRED)
add_test(NAME binsweep.file_type COMMAND ${LAUVIK_FILE_COMMAND} $<TARGET_FILE:binsweep>)
set_tests_properties(binsweep.file_type PROPERTIES
                     PASS_REGULAR_EXPRESSION "PE32 executable \\(GUI\\) Intel 80386.*for MS Windows"
                     FAIL_REGULAR_EXPRESSION "console")
