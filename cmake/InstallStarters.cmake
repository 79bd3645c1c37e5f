# Run by `cmake --install` (DWELL_SOURCE_DIR and DWELL_INSTALL_PROGRAM_DIR are set before):
# writes the desktop entries and the command-line starters for the prefix of this install, in
# a folder of its own outside the build folder (an install as root must leave nothing there
# that a later install as the user could not overwrite), then installs them like any file.
# DESTDIR is where the files go, never part of the paths written into them.
set(PROGRAM_DIR "${CMAKE_INSTALL_PREFIX}/${DWELL_INSTALL_PROGRAM_DIR}")
set(temporary "$ENV{TMPDIR}")
if(NOT temporary)
  set(temporary /tmp)
endif()
string(RANDOM LENGTH 12 tag)
set(stage "${temporary}/dwell-install-${tag}")
foreach(program dwellpaint dwellguide)
  configure_file("${DWELL_SOURCE_DIR}/packaging/${program}.desktop.in" "${stage}/${program}.desktop" @ONLY)
  configure_file("${DWELL_SOURCE_DIR}/packaging/starter.sh.in" "${stage}/${program}" @ONLY)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
       FILES "${stage}/${program}.desktop")
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/bin" TYPE PROGRAM FILES "${stage}/${program}")
endforeach()
file(REMOVE_RECURSE "${stage}")
