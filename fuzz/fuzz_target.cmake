# qh_add_fuzzer(name sources... LIBS libs...): a libFuzzer executable fuzz_<name>
# with its seed corpus in the folder's corpus/.
function(qh_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(fuzz_${name} ${F_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endfunction()
