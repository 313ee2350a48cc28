# The DLL's kind, its exports by exact name and its imports, read from the built file.
find_program(LAUVIK_OBJDUMP i686-w64-mingw32-objdump)
add_test(NAME dll.shape COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/dll_shape.sh $<TARGET_FILE:Lauvik> ${LAUVIK_OBJDUMP})
