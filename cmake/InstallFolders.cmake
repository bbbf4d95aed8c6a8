# Install step of the program: makes the all-users folders that the program's folder helpers name
# (/var/lib/tamvaronix/<name>) and the default folders of the options in them; below $TRX_ROOT they
# are made on demand. Every user keeps the shared data and documents there (sticky, as /tmp); the
# shared components are the owner's.

if(NOT "$ENV{DESTDIR}" STREQUAL "")
  message(STATUS "Staged install: the target machine makes /var/lib/tamvaronix/common_appdata, "
                 "common_documents (mode 1777) and common_program_files (mode 0755)")
  return()
endif()
if(NOT "$ENV{TRX_ROOT}" STREQUAL "")
  return()
endif()

# The folder the program's helpers read; set otherwise only to try this step out.
if(NOT DEFINED TRX_ALL_USERS_ROOT)
  set(TRX_ALL_USERS_ROOT "/var/lib/tamvaronix")
endif()
set(_root "${TRX_ALL_USERS_ROOT}")
foreach(_name common_appdata common_documents common_program_files)
  set(_dir "${_root}/${_name}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E make_directory "${_dir}" RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "The all-users folder ${_dir} cannot be made; install as its owner or set TRX_ROOT.")
  endif()
  if(_name STREQUAL "common_program_files")
    set(_mode 0755)
  else()
    set(_mode 1777)
  endif()
  execute_process(COMMAND chmod ${_mode} "${_dir}" RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "The permissions of ${_dir} cannot be set")
  endif()
endforeach()
# The default folders of the options below them: every user keeps appraisals and data there.
execute_process(COMMAND ${CMAKE_COMMAND} -E make_directory "${_root}/common_appdata/Vexor-Kyv"
                RESULT_VARIABLE _rc)
foreach(_dir "common_documents/Posudky" "common_appdata/Vexor-Kyv/Tamvaronix ŽMOR")
  execute_process(COMMAND ${CMAKE_COMMAND} -E make_directory "${_root}/${_dir}" RESULT_VARIABLE _rc)
  if(_rc EQUAL 0)
    execute_process(COMMAND chmod 1777 "${_root}/${_dir}" RESULT_VARIABLE _rc)
  endif()
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "The all-users folder ${_root}/${_dir} cannot be made")
  endif()
endforeach()
execute_process(COMMAND chmod 0755 "${_root}/common_appdata/Vexor-Kyv")
message(STATUS "All-users folders: ${_root}")
