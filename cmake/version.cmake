# Lauvik's version, taken from project(VERSION major.minor.revision) only, in the forms its users need:
# getinfo's text and the package name ("1.01"), and the version resource's numbers and text.
function(lauvik_zero_pad out value width)
  string(LENGTH "${value}" length)
  while(length LESS width)
    string(PREPEND value "0")
    math(EXPR length "${length} + 1")
  endwhile()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(LAUVIK_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}${PROJECT_VERSION_PATCH}")
set(LAUVIK_FILE_VERSION "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
lauvik_zero_pad(minor "${PROJECT_VERSION_MINOR}" 2)
lauvik_zero_pad(patch "${PROJECT_VERSION_PATCH}" 4)
set(LAUVIK_FILE_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${minor}.${patch}.0000")

configure_file(${PROJECT_SOURCE_DIR}/plugin/version.h.in ${PROJECT_BINARY_DIR}/generated/plugin/version.h @ONLY)
include_directories(${PROJECT_BINARY_DIR}/generated)
