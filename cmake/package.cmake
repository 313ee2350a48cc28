# The release package: Lauvik-<version>.zip holding the plug-in, the sweeper, the user's guide as a Notepad
# text file and the sample INI section, made by CPack's ZIP generator from the "release" install component.

# Text for Windows users: CR LF line ends; pictures are left out, as the package carries none.
function(lauvik_windows_text source destination)
  file(READ ${source} text)
  string(REGEX REPLACE "(^|\n)!\\[[^\n]*\\]\\([^\n]*\\)\n\n?" "\\1" text "${text}")
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${destination} "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

set(LAUVIK_PACKAGE_TEXTS ${PROJECT_BINARY_DIR}/package-texts)
lauvik_windows_text(${PROJECT_SOURCE_DIR}/docs/USER-GUIDE.md ${LAUVIK_PACKAGE_TEXTS}/USER-GUIDE.txt)
lauvik_windows_text(${PROJECT_SOURCE_DIR}/host/sample.ini ${LAUVIK_PACKAGE_TEXTS}/sample.ini)

install(FILES $<TARGET_FILE:Lauvik> $<TARGET_FILE:binsweep> ${LAUVIK_PACKAGE_TEXTS}/USER-GUIDE.txt
              ${LAUVIK_PACKAGE_TEXTS}/sample.ini
        DESTINATION . COMPONENT release)

# Packaging needs only the targets above (scripts/package.sh builds them), not every test program.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Lauvik)
set(CPACK_PACKAGE_VENDOR ebrel)
set(CPACK_PACKAGE_VERSION ${LAUVIK_VERSION_TEXT})
set(CPACK_PACKAGE_FILE_NAME Lauvik-${LAUVIK_VERSION_TEXT})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_COMPONENTS_ALL release)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_PACKAGE_CHECKSUM SHA256)
include(CPack)
