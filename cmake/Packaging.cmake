# What a packager needs beyond the program: the desktop's name for it, its
# AppStream metadata, the manual page, and "cpack -G DEB".

# One reverse-DNS id names the desktop entry, the AppStream component and
# the Wayland application id, so that software centres, docks and window
# lists all find the same program. It must never change: users' chosen
# default applications refer to it.
set(TARNWICK_APP_ID "org.tarnwick.Tarnwick")
set(TARNWICK_HOMEPAGE "https://tarnwick.org" CACHE STRING "The project's home page, named in the AppStream metadata")
# Each release's screenshot lives under a path of its own, so a catalogue
# built for an older release keeps showing that release's window.
set(TARNWICK_SCREENSHOT_URL "${TARNWICK_HOMEPAGE}/screenshots/${PROJECT_VERSION}/main-window.png"
    CACHE STRING "Where docs/screenshot.png of this release is published")

configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${TARNWICK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${TARNWICK_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# Distributions keep manual pages compressed; gzip -n leaves out the name
# and time stamp, so the same page always gives the same bytes.
find_program(TARNWICK_GZIP gzip)
if(TARNWICK_GZIP)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/tarnwick.1.gz
                     COMMAND ${TARNWICK_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/docs/tarnwick.1 > ${PROJECT_BINARY_DIR}/tarnwick.1.gz
                     DEPENDS ${PROJECT_SOURCE_DIR}/docs/tarnwick.1 VERBATIM)
  add_custom_target(tarnwick_manpage ALL DEPENDS ${PROJECT_BINARY_DIR}/tarnwick.1.gz)
  install(FILES ${PROJECT_BINARY_DIR}/tarnwick.1.gz DESTINATION share/man/man1)
else()
  install(FILES ${PROJECT_SOURCE_DIR}/docs/tarnwick.1 DESTINATION share/man/man1)
endif()

# "cpack -G DEB" in the build directory packs what "cmake --install" puts
# under /usr.
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VENDOR "Tarnwick")
set(CPACK_PACKAGE_CONTACT "Tarnwick maintainers <maintainers@tarnwick.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client for Gopher and Gopher+")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarnwick browses Gopherspace: Gopher and Gopher+ directories, text
documents, pictures, downloads, index searches, CSO phone books, telnet
sessions, Gopher+ ask forms and bookmarks, each item in a window of its own,
every transfer in the background.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${TARNWICK_HOMEPAGE}")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
# The version of the package is the program's: dpkg compares them.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links name the packages it depends on, with
# the versions their symbols need, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# OpenSSL is opened at run time, when the first TLS connection needs it
# (platform/openssllib), so dpkg-shlibdeps does not see it: the package that
# holds the library the program opens is named here.
get_filename_component(_tarnwick_libssl "${OPENSSL_SSL_LIBRARY}" REALPATH)
execute_process(COMMAND dpkg-query -S "${_tarnwick_libssl}" OUTPUT_VARIABLE _tarnwick_libssl_owner
                ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT _tarnwick_libssl_owner)
  # A merged /usr holds the library under both names; dpkg knows one.
  string(REGEX REPLACE "^/usr/" "/" _tarnwick_libssl_short "${_tarnwick_libssl}")
  execute_process(COMMAND dpkg-query -S "${_tarnwick_libssl_short}" OUTPUT_VARIABLE _tarnwick_libssl_owner
                  ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
string(REGEX REPLACE ":.*" "" _tarnwick_libssl_package "${_tarnwick_libssl_owner}")
if(_tarnwick_libssl_package)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${_tarnwick_libssl_package}")
else()
  message(WARNING "No package holds ${_tarnwick_libssl}: the Debian package will not name OpenSSL among its dependencies")
endif()
# What the default settings start for telnet and 3270 sessions and for
# opening downloads, the image formats beyond the built-in ones, and Qt's
# own texts in the user's language; the program runs without them and says
# what is missing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "xdg-utils, xterm | x-terminal-emulator, telnet, qt6-image-formats-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "x3270")
# Debian's own rules: files owned by root whatever user builds the package.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# "cpack --config CPackSourceConfig.cmake" packs the sources without build
# trees or the repository's history.
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/\\.git$" "/build[^/]*/" "/\\.cache/" "~$")
include(CPack)
