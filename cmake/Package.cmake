# `cpack -G DEB` in the build folder builds dwellpaint_<version>_<arch>.deb: the install tree
# under /usr with stripped programs. The libraries the programs link come from
# dpkg-shlibdeps; the fonts are named here, since Qt finds them only at run time: the font
# mapping of the paint window (Arial, Times New Roman, Courier New, Comic Sans MS) falls back
# to Liberation and Comic Neue.
set(DWELL_PACKAGE_MAINTAINER "The Dwellpaint maintainers <maintainers@users.noreply.c-seed-97506ebf.example>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dwellpaint)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Dwellpaint maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "paint program operated by dwelling, for eye control")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Folders made by the install get the usual modes whatever the umask of the builder.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DWELL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The print server's client library is loaded when the programs first print, so the library
# scan does not see it (Debian 13's libcups2t64 provides libcups2).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-comic-neue, libcups2")
# The control file's description: CPack puts the summary first and indents the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Dwellpaint is a paint program for people who work a computer with their
eyes: an eye tracker, or any pointer that cannot click, moves the mouse
pointer, and every control fires when the pointer rests on it for the dwell
time. Nothing needs a mouse button or a keyboard.

It draws circles, ellipses, squares, rectangles, polygons, lines, polylines
and text, with eraser, flood fill, pipettes, colours, line widths, undo,
printing and an on-screen keyboard, and reads and writes JPEG and bitmap
pictures. Its help viewer, Dwellguide, is operated by dwelling too.")

include(CPack)
