# The live folder test starts a wide-character recording child through a file type of its own, and the
# ANSI recorder of the popup tests through the folder verb.
add_executable(wide_recorder ${CMAKE_CURRENT_SOURCE_DIR}/wide_recorder.cpp)
target_link_options(wide_recorder PRIVATE ${LAUVIK_STATIC_RUNTIME} -mwindows)
add_dependencies(live_folder_test wide_recorder launch_recorder)
