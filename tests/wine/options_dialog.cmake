# The options dialog tests: the sample text for comparison, and a recording stand-in for hhctrl.ocx for the help
# test only. The stand-in lives in a folder of its own: Wine prefers a native DLL beside the program to its own,
# and the other tests need Wine's HTML Help. The help test adds that folder to its DLL search and overrides
# hhctrl.ocx to native.
add_library(hhctrl_standin SHARED ${CMAKE_CURRENT_SOURCE_DIR}/hhctrl_standin.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/hhctrl_standin.def)
set_target_properties(hhctrl_standin PROPERTIES PREFIX "" OUTPUT_NAME hhctrl SUFFIX ".ocx"
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/hhctrl-standin)
target_link_options(hhctrl_standin PRIVATE ${LAUVIK_STATIC_RUNTIME})
foreach(test options_dialog_test options_help_test)
  target_sources(${test} PRIVATE ${PROJECT_SOURCE_DIR}/options/sample_menu.cpp)
endforeach()
add_dependencies(options_help_test hhctrl_standin)
set_tests_properties(wine.options_help_test PROPERTIES ENVIRONMENT "LAUVIK_DLL_OVERRIDES=hhctrl.ocx=n")
