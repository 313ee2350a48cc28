# The variables test starts the recording child program of the popup tests.
add_dependencies(variables_test launch_recorder)
