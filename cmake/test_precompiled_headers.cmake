# Precompiled headers for the test programs: GoogleTest and, for those on the
# Qt face, the Qt headers most of them use, parsed once per build instead of
# once per source file (a Qt test source compiles in about two thirds of the
# time). Two small host targets own the two headers; every test target reuses
# the one that matches it, so that its compiler flags match the host's (GCC
# ignores a precompiled header made with other flags, -fPIC or a macro the
# headers look at). Nothing here names a source file, so files added later
# get the same. Off until a whole build with it has passed: -DQH_PCH=ON. A build
# without shows a missing #include that the forced header would hide.
option(QH_PCH "Precompiled headers for the test programs" OFF)
include(${CMAKE_CURRENT_LIST_DIR}/targets_under.cmake)

# Whether `target` links `pattern` (a regular expression over library names),
# directly or through the project's own libraries.
function(_qh_links target pattern out)
  set(key "_qh_links_${target}_${pattern}")
  get_property(known GLOBAL PROPERTY ${key} SET)
  if(known)
    get_property(result GLOBAL PROPERTY ${key})
    set(${out} ${result} PARENT_SCOPE)
    return()
  endif()
  set(result FALSE)
  set_property(GLOBAL PROPERTY ${key} FALSE)  # a cycle counts as "no"
  get_target_property(libs ${target} LINK_LIBRARIES)
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  foreach(lib IN LISTS libs interface)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(lib MATCHES "${pattern}")
      set(result TRUE)
      break()
    elseif(TARGET ${lib})
      get_target_property(imported ${lib} IMPORTED)
      get_target_property(aliased ${lib} ALIASED_TARGET)
      if(aliased)
        set(lib ${aliased})
      endif()
      if(NOT imported)
        _qh_links(${lib} "${pattern}" sub)
        if(sub)
          set(result TRUE)
          break()
        endif()
      endif()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY ${key} ${result})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(_qh_pch_hosts)
  if(TARGET qh_pch_gtest)
    return()
  endif()
  set(source ${PROJECT_BINARY_DIR}/qh_pch_host.cpp)
  file(WRITE ${source} "// Only here to own a precompiled header.\n")
  add_library(qh_pch_gtest OBJECT ${source})
  target_link_libraries(qh_pch_gtest PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(qh_pch_gtest PRIVATE
    <gtest/gtest.h> <gmock/gmock.h>
    <algorithm> <cstdint> <cstring> <functional> <map> <memory> <string> <vector>)
  if(QH_BUILD_GUI)
    # No <QTest>: it reads QT_TESTCASE_BUILDDIR, which differs from target to target.
    add_library(qh_pch_gtest_qt OBJECT ${source})
    target_link_libraries(qh_pch_gtest_qt PRIVATE GTest::gtest GTest::gmock Qt6::Widgets)
    target_precompile_headers(qh_pch_gtest_qt PRIVATE
      <gtest/gtest.h> <gmock/gmock.h>
      <algorithm> <cstdint> <cstring> <functional> <map> <memory> <string> <vector>
      <QApplication> <QByteArray> <QCoreApplication> <QEvent> <QKeyEvent> <QMouseEvent> <QObject>
      <QPainter> <QString> <QStringList> <QTimer> <QWidget>)
  endif()
endfunction()

# Every test target under `dir` that uses GoogleTest reuses the matching header.
function(qh_precompile_test_headers dir)
  if(NOT QH_PCH OR WIN32 OR CMAKE_CROSSCOMPILING)
    return()
  endif()
  _qh_pch_hosts()
  qh_targets_under(${dir} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$" OR target MATCHES "^qh_pch_")
      continue()
    endif()
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(own OR reused)
      continue()  # a target with headers of its own keeps them
    endif()
    _qh_links(${target} "^GTest::" uses_gtest)
    if(NOT uses_gtest)
      continue()
    endif()
    _qh_links(${target} "^Qt6::" uses_qt)
    if(uses_qt)
      if(NOT TARGET qh_pch_gtest_qt)
        continue()
      endif()
      target_precompile_headers(${target} REUSE_FROM qh_pch_gtest_qt)
    else()
      target_precompile_headers(${target} REUSE_FROM qh_pch_gtest)
    endif()
  endforeach()
endfunction()
