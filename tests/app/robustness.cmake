# Robustness: fuzz regressions replayed, bad input on the command line, soak and kill runs.
# Included by tests/app/CMakeLists.txt, so skyhop_app_test and APP_TEST_DIR are at hand.
include(${PROJECT_SOURCE_DIR}/fuzz/inputs.cmake)
set(ROBUSTNESS_DIR ${PROJECT_SOURCE_DIR}/tests/robustness)
set(ROBUSTNESS_INPUTS ${ROBUSTNESS_DIR}/inputs)
set(ROBUSTNESS_TEST_DIR ${APP_TEST_DIR}/robustness)

# Every input that once broke a fuzz target, and the seed corpus, through the same entries.
foreach(name IN LISTS SKYHOP_FUZZ_TARGETS)
  add_test(NAME robustness.fuzz_regressions.${name}
           COMMAND fuzz_regressions ${name} ${SKYHOP_FUZZ_DIR}/corpus/${name}
                   ${SKYHOP_FUZZ_DIR}/regressions/${name})
endforeach()

# Bad input stops the run before anything is touched, naming the file and the place.
skyhop_app_test(robustness.content_bad_json 2
                "^skyhop: sprites.json: line 4, column 10: invalid JSON: "
                --headless --content ${ROBUSTNESS_INPUTS}/broken-json
                --save-dir ${ROBUSTNESS_TEST_DIR}/content_bad_json/save)
skyhop_app_test(robustness.content_missing_file 2 "^skyhop: audio.json: cannot be read"
                --headless --content ${ROBUSTNESS_INPUTS}/only-sprites
                --save-dir ${ROBUSTNESS_TEST_DIR}/content_missing_file/save)
skyhop_app_test(robustness.script_not_utf8 2 "latin1.script:2: not UTF-8 text: byte 10 of the line"
                --headless --script ${ROBUSTNESS_INPUTS}/latin1.script --trace -
                --save-dir ${ROBUSTNESS_TEST_DIR}/script_not_utf8/save)

# A save file of garbage: moved aside under a name the message gives, and a fresh game starts.
# The message is a line of the app's log, prefixed as every one of them is.
set(DAMAGED_SAVE ${ROBUSTNESS_TEST_DIR}/damaged_save/save)
add_test(NAME app.robustness.damaged_save_setup
         COMMAND sh -c "rm -rf \"$0\" && mkdir -p \"$0\" && cp \"$1\" \"$0/progress.db\""
                 ${DAMAGED_SAVE} ${ROBUSTNESS_INPUTS}/garbage.db)
set_tests_properties(app.robustness.damaged_save_setup PROPERTIES
                     FIXTURES_SETUP robustness_damaged_save)
skyhop_app_test(robustness.damaged_save 0
                "^skyhop: \\[store\\] moved unreadable save file .*/progress.db to .*/progress.db.damaged-[0-9]{8}-[0-9]{6}"
                --headless --seconds 1 --save-dir ${DAMAGED_SAVE})
set_tests_properties(app.robustness.damaged_save PROPERTIES
                     FIXTURES_REQUIRED robustness_damaged_save
                     FIXTURES_SETUP robustness_damaged_save_run)
add_test(NAME app.robustness.damaged_save_kept
         COMMAND sh -c "cmp \"$1\" \"$0\"/progress.db.damaged-* && test -s \"$0/progress.db\""
                 ${DAMAGED_SAVE} ${ROBUSTNESS_INPUTS}/garbage.db)
set_tests_properties(app.robustness.damaged_save_kept PROPERTIES
                     FIXTURES_REQUIRED robustness_damaged_save_run)

# The bot over 100 levels on 3 seeds at once, invariants checked: in the sanitizer build, where a
# memory fault or undefined behaviour on any of those frames is a failure too.
if(SKYHOP_SANITIZE)
  add_test(NAME robustness.soak
           COMMAND ${ROBUSTNESS_DIR}/soak $<TARGET_FILE:skyhop> ${ROBUSTNESS_TEST_DIR}/soak 100 1 2 3)
  set_tests_properties(robustness.soak PROPERTIES LABELS soak PROCESSORS 3 TIMEOUT 300)
endif()

# 30 kills with SIGKILL at seeded moments, each followed by a restart on the same save folder.
add_test(NAME robustness.kill
         COMMAND ${ROBUSTNESS_DIR}/kill-test $<TARGET_FILE:skyhop> ${ROBUSTNESS_TEST_DIR}/kill 30 1)
set_tests_properties(robustness.kill PROPERTIES LABELS kill TIMEOUT 150)
