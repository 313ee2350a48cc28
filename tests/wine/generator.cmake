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
