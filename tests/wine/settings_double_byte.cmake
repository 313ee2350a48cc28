# The settings test on a double-byte code page: Wine takes code page 932 from a Japanese locale setting, even
# one the system has not generated.
set_tests_properties(wine.settings_double_byte_test PROPERTIES ENVIRONMENT "LC_ALL=ja_JP.UTF-8")
