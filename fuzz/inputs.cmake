# The fuzz targets' entries as a library of every build: the libFuzzer mains of the fuzz build
# (fuzz/CMakeLists.txt) and fuzz_regressions, which replays the corpus and the regression inputs in
# every make test, run the same code. Included by tests/app/robustness.cmake.
set(SKYHOP_FUZZ_DIR ${PROJECT_SOURCE_DIR}/fuzz)
set(SKYHOP_FUZZ_TARGETS content script replay)

add_library(skyhop_fuzz_inputs STATIC
  ${SKYHOP_FUZZ_DIR}/FuzzTargets.cpp
  ${SKYHOP_FUZZ_DIR}/ContentArchive.cpp
  ${SKYHOP_FUZZ_DIR}/ContentTarget.cpp
  ${SKYHOP_FUZZ_DIR}/FuzzGame.cpp
  ${SKYHOP_FUZZ_DIR}/ReplayTarget.cpp
  ${SKYHOP_FUZZ_DIR}/ScriptTarget.cpp
  ${SKYHOP_FUZZ_DIR}/WorkDir.cpp)
target_include_directories(skyhop_fuzz_inputs PUBLIC ${SKYHOP_FUZZ_DIR})
target_link_libraries(skyhop_fuzz_inputs PUBLIC skyhop_app PRIVATE skyhop_warnings)
# The names of FuzzTargets.cpp, for fuzz/CMakeLists.txt, which sees none of this folder's variables.
set_target_properties(skyhop_fuzz_inputs PROPERTIES FUZZ_TARGETS "${SKYHOP_FUZZ_TARGETS}")

add_executable(fuzz_regressions ${SKYHOP_FUZZ_DIR}/FuzzRegressions.cpp)
target_link_libraries(fuzz_regressions PRIVATE skyhop_fuzz_inputs skyhop_warnings)
