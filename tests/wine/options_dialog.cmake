# The options dialog tests: the sample text's fixture beside the programs, and a recording stand-in for
# hhctrl.ocx for the help test. The help test puts the stand-in into the prefix's system folder for its run (a
# DLL override prefers it to Wine's own) and puts Wine's back after; the dialog test, which needs Wine's own,
# never runs meanwhile. The help test runs from a folder of its own, with a second copy of the stand-in planted
# beside it: the host's folder, from which HTML Help must not be loaded.
set(LAUVIK_HELP_TEST_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/options-help)
add_library(hhctrl_standin SHARED ${CMAKE_CURRENT_SOURCE_DIR}/hhctrl_standin.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/hhctrl_standin.def)
set_target_properties(hhctrl_standin PROPERTIES PREFIX "" OUTPUT_NAME hhctrl SUFFIX ".ocx"
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/hhctrl-standin)
target_link_options(hhctrl_standin PRIVATE ${LAUVIK_STATIC_RUNTIME})
add_custom_command(TARGET hhctrl_standin POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${LAUVIK_HELP_TEST_DIR}
                   COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:hhctrl_standin> ${LAUVIK_HELP_TEST_DIR}/hhctrl.ocx)
configure_file(${PROJECT_SOURCE_DIR}/tests/common/sample_menu.txt ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/sample_menu.txt
               COPYONLY)
set_target_properties(options_help_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LAUVIK_HELP_TEST_DIR})
add_dependencies(options_help_test hhctrl_standin)
set_tests_properties(wine.options_help_test PROPERTIES ENVIRONMENT "LAUVIK_DLL_OVERRIDES=hhctrl.ocx=n")
set_tests_properties(wine.options_help_test wine.options_dialog_test PROPERTIES RESOURCE_LOCK wine-system-hhctrl)
