# The generated names test starts the recording child program of the popup tests. It runs once on Wine's
# default code page and once more on code page 932, which Wine takes from a Japanese locale setting. Wine turns
# Windows file names into Unix ones in the locale's character set, so that locale must exist for names outside
# ASCII: it is made here, inside the build tree, and found through LOCPATH.
add_dependencies(generated_names_test launch_recorder)
find_program(LAUVIK_LOCALEDEF localedef REQUIRED)
set(LAUVIK_LOCALES ${CMAKE_BINARY_DIR}/locales)
if(NOT EXISTS ${LAUVIK_LOCALES}/ja_JP.UTF-8/LC_CTYPE)
  file(MAKE_DIRECTORY ${LAUVIK_LOCALES})
  execute_process(COMMAND ${LAUVIK_LOCALEDEF} -i ja_JP -f UTF-8 ${LAUVIK_LOCALES}/ja_JP.UTF-8
                  RESULT_VARIABLE LAUVIK_LOCALEDEF_RESULT OUTPUT_QUIET ERROR_QUIET)
endif()
add_test(NAME wine.generated_names_test.cp932 COMMAND generated_names_test)
set_tests_properties(wine.generated_names_test.cp932 PROPERTIES
                     ENVIRONMENT "LC_ALL=ja_JP.UTF-8;LOCPATH=${LAUVIK_LOCALES}" TIMEOUT 300
                     WORKING_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
