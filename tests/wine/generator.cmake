# A small folder tree whose symbolic link leads back to its own top, for generator_test. Wine cannot make
# links itself, so the link is made here on the Linux side; the test reaches it through the Z: drive.
set(LAUVIK_LINK_TREE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/generator-links)
file(MAKE_DIRECTORY ${LAUVIK_LINK_TREE}/Top/Sub)
file(TOUCH ${LAUVIK_LINK_TREE}/Top/t.txt)
if(NOT IS_SYMLINK ${LAUVIK_LINK_TREE}/Top/Sub/Back)
  file(CREATE_LINK .. ${LAUVIK_LINK_TREE}/Top/Sub/Back RESULT LAUVIK_LINK_RESULT SYMBOLIC)
endif()

# A chain of five folders with 60-character names, deeper than the ANSI path limit from here on.
string(REPEAT d 60 LAUVIK_LONG_NAME)
set(LAUVIK_DEEP ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/generator-deep)
foreach(level 1 2 3 4 5)
  set(LAUVIK_DEEP ${LAUVIK_DEEP}/${LAUVIK_LONG_NAME})
endforeach()
file(MAKE_DIRECTORY ${LAUVIK_DEEP})
file(TOUCH ${LAUVIK_DEEP}/f.txt)

# Names that the Win32 path rules read as something else (a trailing dot or space dropped, a device name),
# beside plain ones. Wine shows such Unix names as they are, so they are made here too.
set(LAUVIK_ODD ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/generator-odd)
file(MAKE_DIRECTORY "${LAUVIK_ODD}/Trail." "${LAUVIK_ODD}/Space " "${LAUVIK_ODD}/nul.txt" "${LAUVIK_ODD}/Plain")
file(TOUCH "${LAUVIK_ODD}/Trail" "${LAUVIK_ODD}/file." "${LAUVIK_ODD}/Plain/p.txt")
