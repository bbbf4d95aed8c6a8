# Install step of the lexicon server: registers the installed ComVXLexikon.so in the registry of the
# machine the install runs on (below $TRX_ROOT/registry when TRX_ROOT is set). Runs inside
# `cmake --install`; TRX_LEXIKON_LIBDIR is the server's folder, relative to the prefix or absolute.

if(NOT "$ENV{DESTDIR}" STREQUAL "")
  # A staged install (a package being built): the target machine registers the server.
  message(STATUS "Staged install: register the lexicon server on the target machine with trx_regsvr")
  return()
endif()

if(IS_ABSOLUTE "${TRX_LEXIKON_LIBDIR}")
  set(_dir "${TRX_LEXIKON_LIBDIR}")
else()
  set(_dir "${CMAKE_INSTALL_PREFIX}/${TRX_LEXIKON_LIBDIR}")
endif()
get_filename_component(_dir "${_dir}" ABSOLUTE)
set(_server "${_dir}/ComVXLexikon.so")

# Without TRX_ROOT the machine hive lives in a folder that only this step makes; every user reads
# it, only its owner writes it.
set(_machine "")
if("$ENV{TRX_ROOT}" STREQUAL "")
  set(_machine "/var/lib/tamvaronix/registry")
  execute_process(COMMAND ${CMAKE_COMMAND} -E make_directory "${_machine}" RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "The machine registry folder ${_machine} cannot be made; install as its owner "
                        "or set TRX_ROOT. Then register with: ${_dir}/trx_regsvr ${_server}")
  endif()
  file(CHMOD "${_machine}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                       WORLD_READ WORLD_EXECUTE)
endif()

execute_process(COMMAND "${_dir}/trx_regsvr" "${_server}" RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "Registering ${_server} failed")
endif()
message(STATUS "Registered: ${_server}")

if(_machine AND EXISTS "${_machine}/HKEY_LOCAL_MACHINE.hive")
  file(CHMOD "${_machine}/HKEY_LOCAL_MACHINE.hive" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
