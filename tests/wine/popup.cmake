# The recording child program that the popup tests start through the shell.
add_executable(launch_recorder ${CMAKE_CURRENT_SOURCE_DIR}/launch_recorder.cpp)
target_link_options(launch_recorder PRIVATE ${LAUVIK_STATIC_RUNTIME} -mwindows)
add_dependencies(popup_test launch_recorder)
target_sources(popup_test PRIVATE ${PROJECT_SOURCE_DIR}/options/sample_menu.cpp)
