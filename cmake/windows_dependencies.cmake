# What a Windows build takes from the Linux machine that builds it. Debian has
# no Windows builds of these; GoogleTest comes as sources (package googletest)
# and CLI11 and nlohmann-json are headers only. The headers are reached through
# a folder of their own, never through /usr/include, whose C library headers
# would shadow mingw-w64's.
set(QH_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${QH_HOST_HEADERS})
foreach(folder CLI nlohmann)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/setup-deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${QH_HOST_HEADERS}/${folder} SYMBOLIC)
endforeach()

# zlib is Debian's libz-mingw-w64-dev; the static one, so the .exe needs no DLL.
set(ZLIB_USE_STATIC_LIBS ON)

add_library(qh_host_cli11 INTERFACE)
target_include_directories(qh_host_cli11 SYSTEM INTERFACE ${QH_HOST_HEADERS})
add_library(CLI11::CLI11 ALIAS qh_host_cli11)
add_library(qh_host_json INTERFACE)
target_include_directories(qh_host_json SYSTEM INTERFACE ${QH_HOST_HEADERS})
add_library(nlohmann_json::nlohmann_json ALIAS qh_host_json)

if(QH_BUILD_TESTS)
  set(QH_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${QH_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # The matchers the tests use (HasSubstr, Not) are headers only, as on Linux.
  target_include_directories(gtest SYSTEM INTERFACE ${QH_GOOGLETEST_SOURCE}/googlemock/include)
endif()

# Test programs run under wine, in a wine folder of the build's own.
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR env QH_WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
      ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh)
endif()
# Test programs with read-only cases: as a user who is not root, whom the
# read-only attribute binds (scripts/wine-run-unprivileged.sh).
if(CMAKE_CROSSCOMPILING)
  set(QH_UNPRIVILEGED_EMULATOR env QH_WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
      ${PROJECT_SOURCE_DIR}/scripts/wine-run-unprivileged.sh)
endif()
