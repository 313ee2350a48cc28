# A small folder tree whose symbolic link leads back to its own top, for generator_test. Wine cannot make
# links itself, so the link is made here on the Linux side; the test reaches it through the Z: drive.
set(LAUVIK_LINK_TREE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/generator-links)
file(MAKE_DIRECTORY ${LAUVIK_LINK_TREE}/Top/Sub)
file(TOUCH ${LAUVIK_LINK_TREE}/Top/t.txt)
if(NOT IS_SYMLINK ${LAUVIK_LINK_TREE}/Top/Sub/Back)
  file(CREATE_LINK .. ${LAUVIK_LINK_TREE}/Top/Sub/Back RESULT LAUVIK_LINK_RESULT SYMBOLIC)
endif()
