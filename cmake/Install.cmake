# The program folder: both programs side by side with help/ and welcome.rtf, so that the help
# viewer finds "help/englisch.txt" relative to the folder the programs run in. The build's
# program folder gets the same help files; `cmake --install` lays the folder out under the prefix.

set(DWELL_HELP_SOURCE ${CMAKE_SOURCE_DIR}/help)
# Relative to the install prefix; kept out of bin/ because the folder also holds data.
set(DWELL_INSTALL_PROGRAM_DIR lib/dwellpaint CACHE STRING
    "Program folder of Dwellpaint and Dwellguide, relative to the install prefix")

# Shipped help: the content file, its pages and their videos. help/src holds the page sources.
file(GLOB DWELL_HELP_FILES CONFIGURE_DEPENDS ${DWELL_HELP_SOURCE}/*.rtf ${DWELL_HELP_SOURCE}/*.avi)
list(FILTER DWELL_HELP_FILES EXCLUDE REGEX "/welcome\\.rtf$")
list(APPEND DWELL_HELP_FILES ${DWELL_HELP_SOURCE}/englisch.txt)

set(DWELL_HELP_COPIES)
foreach(source IN LISTS DWELL_HELP_FILES)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${PROGRAM_DIR}/help/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${PROGRAM_DIR}/help/${name}
                     DEPENDS ${source} VERBATIM)
  list(APPEND DWELL_HELP_COPIES ${PROGRAM_DIR}/help/${name})
endforeach()
add_custom_command(OUTPUT ${PROGRAM_DIR}/welcome.rtf
                   COMMAND ${CMAKE_COMMAND} -E copy_if_different ${DWELL_HELP_SOURCE}/welcome.rtf ${PROGRAM_DIR}/welcome.rtf
                   DEPENDS ${DWELL_HELP_SOURCE}/welcome.rtf VERBATIM)
add_custom_target(dwellhelp ALL DEPENDS ${DWELL_HELP_COPIES} ${PROGRAM_DIR}/welcome.rtf)

# --- install ---------------------------------------------------------------------------------
install(TARGETS dwellpaint dwellguide RUNTIME DESTINATION ${DWELL_INSTALL_PROGRAM_DIR})
# Dwellguide's video player, loaded from beside it on the first video.
install(TARGETS dwellguide-video LIBRARY DESTINATION ${DWELL_INSTALL_PROGRAM_DIR})
install(FILES ${DWELL_HELP_FILES} DESTINATION ${DWELL_INSTALL_PROGRAM_DIR}/help)
install(FILES ${DWELL_HELP_SOURCE}/welcome.rtf DESTINATION ${DWELL_INSTALL_PROGRAM_DIR})

foreach(program dwellpaint dwellguide)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/${program}.png
          DESTINATION share/icons/hicolor/256x256/apps)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/${program}_48.png
          DESTINATION share/icons/hicolor/48x48/apps RENAME ${program}.png)
endforeach()

# The desktop entries and the command-line starters name the program folder by its absolute
# path, which is known only at install time (`cmake --install --prefix` may change it), so they
# are written then. DESTDIR is where the files go, never part of the paths written into them.
install(CODE "
  set(program_dir \"\${CMAKE_INSTALL_PREFIX}/${DWELL_INSTALL_PROGRAM_DIR}\")
  set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  foreach(program dwellpaint dwellguide)
    set(PROGRAM_DIR \"\${program_dir}\")
    configure_file(\"${CMAKE_SOURCE_DIR}/packaging/\${program}.desktop.in\"
                   \"\${root}/share/applications/\${program}.desktop\" @ONLY)
    message(STATUS \"Installing: \${root}/share/applications/\${program}.desktop\")
    configure_file(\"${CMAKE_SOURCE_DIR}/packaging/starter.sh.in\" \"\${root}/bin/\${program}\" @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE)
    message(STATUS \"Installing: \${root}/bin/\${program}\")
  endforeach()
")
