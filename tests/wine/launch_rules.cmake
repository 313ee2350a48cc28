# The launch rules test starts the recording child program of the popup tests, and copies of it.
add_dependencies(launch_rules_test launch_recorder)
