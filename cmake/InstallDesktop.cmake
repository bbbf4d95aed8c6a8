# Install step of the desktop integration: the desktop entries of Tamvaronix, TamvaronixStart and
# the edition loader (the default handler of appraisal files), the program's icon and the
# shared-mime-info type of .pos files, below <prefix>/share. Runs inside `cmake --install`;
# TRX_DESKTOP_SOURCE is the folder of the sources, TRX_DESKTOP_BINDIR and TRX_DESKTOP_LIBDIR the
# binaries and program folders relative to the prefix. Outside a staged install it also refreshes the
# MIME and desktop caches of that prefix and registers the installed program with the loader.

get_filename_component(_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(TRX_BINDIR "${_prefix}/${TRX_DESKTOP_BINDIR}")
set(_share "$ENV{DESTDIR}${_prefix}/share")

foreach(_entry tamvaronix tamvaronix-start tamvaronix-loader)
  configure_file("${TRX_DESKTOP_SOURCE}/${_entry}.desktop.in" "${_share}/applications/${_entry}.desktop" @ONLY)
  message(STATUS "Installing: ${_share}/applications/${_entry}.desktop")
endforeach()
file(INSTALL "${TRX_DESKTOP_SOURCE}/tamvaronix-posudek.xml" DESTINATION "${_share}/mime/packages")
file(INSTALL "${TRX_DESKTOP_SOURCE}/tamvaronix.svg" DESTINATION "${_share}/icons/hicolor/scalable/apps")

if(NOT "$ENV{DESTDIR}" STREQUAL "")
  message(STATUS "Staged install: the target machine runs update-mime-database, update-desktop-database "
                 "and ${_prefix}/${TRX_DESKTOP_LIBDIR}/trx_register_editions ${_prefix}/${TRX_DESKTOP_LIBDIR}")
  return()
endif()

find_program(_update_mime update-mime-database)
if(_update_mime)
  execute_process(COMMAND "${_update_mime}" "${_share}/mime" RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(WARNING "update-mime-database ${_share}/mime failed")
  endif()
else()
  message(STATUS "update-mime-database is missing: .pos files are recognised after it runs on ${_share}/mime")
endif()
find_program(_update_desktop update-desktop-database)
if(_update_desktop)
  execute_process(COMMAND "${_update_desktop}" "${_share}/applications" RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(WARNING "update-desktop-database ${_share}/applications failed")
  endif()
endif()

# The loader starts the program in the folder each edition key names (below $TRX_ROOT/registry when
# TRX_ROOT is set, else in the machine registry the lexicon step made).
set(_programs "${_prefix}/${TRX_DESKTOP_LIBDIR}")
execute_process(COMMAND "${_programs}/trx_register_editions" "${_programs}" RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(WARNING "Registering ${_programs} with the edition loader failed; run "
                  "${_programs}/trx_register_editions ${_programs} as the registry's owner")
endif()
