# Run by "cmake --install": writes the desktop entry with the installed
# program's full path, which is known only now. TARNWICK_DESKTOP_IN and
# TARNWICK_DESKTOP_OUT come from the install rule before this one.
set(TARNWICK_TRYEXEC "${CMAKE_INSTALL_PREFIX}/bin/tarnwick")
set(TARNWICK_EXEC "${TARNWICK_TRYEXEC}")
# A plain path is written as it is, since several readers of desktop entries
# take the first word of Exec literally; anything else is quoted, with the
# characters that are special inside the quotes escaped.
if(TARNWICK_EXEC MATCHES "[^A-Za-z0-9/._+-]")
  foreach(_c "\\" "\"" "`" "$")
    string(REPLACE "${_c}" "\\\\${_c}" TARNWICK_EXEC "${TARNWICK_EXEC}")
  endforeach()
  set(TARNWICK_EXEC "\"${TARNWICK_EXEC}\"")
endif()
configure_file("${TARNWICK_DESKTOP_IN}" "${TARNWICK_DESKTOP_OUT}" @ONLY)
