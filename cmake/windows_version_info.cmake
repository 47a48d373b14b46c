# Gives a Windows program the version information every one of ours carries
# (cmake/windows_version_info.rc.in): the project's version and publisher, so
# the installer, the Apps list and each program's properties agree.
function(qh_windows_version_info target description)
  set(QH_RC_NAME ${target})
  set(QH_RC_DESCRIPTION ${description})
  set(resource ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows_version_info.rc.in ${resource} @ONLY)
  target_sources(${target} PRIVATE ${resource})
endfunction()
