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

# A pack whose first level puts nothing within the start jump: the hero would drop back to the
# ground untouched for good, so the level could be neither won nor lost.
set(NO_START_CONTENT ${ROBUSTNESS_TEST_DIR}/content_no_start/data)
add_test(NAME app.robustness.content_no_start_setup
         COMMAND sh -c "rm -rf \"$0\" && mkdir -p \"$0\" && cp \"$1\"/*.json \"$0\" && sed -i 's/\"name\": \"Coin\", \"tag\": \"Coin\", \"position\": \\[0, 2.5\\]/\"name\": \"Coin\", \"tag\": \"Coin\", \"position\": [0, 9]/' \"$0/maps.json\""
                 ${NO_START_CONTENT} ${PROJECT_SOURCE_DIR}/assets/data)
set_tests_properties(app.robustness.content_no_start_setup PROPERTIES
                     FIXTURES_SETUP robustness_content_no_start)
skyhop_app_test(robustness.content_no_start 2
                "^skyhop: maps.json: /maps/0/objects: the start jump from the ground rises to 6.75 and meets nothing"
                --headless --content ${NO_START_CONTENT}
                --save-dir ${ROBUSTNESS_TEST_DIR}/content_no_start/save)
set_tests_properties(app.robustness.content_no_start PROPERTIES
                     FIXTURES_REQUIRED robustness_content_no_start)

# A file that never ends (/dev/zero) as a script, a recording or a content file: a size cap
# stops the reading, with a message, long before memory runs out.
skyhop_app_test(robustness.script_endless 2 "^skyhop: /dev/zero: the script is bigger than 16 MB"
                --headless --script /dev/zero
                --save-dir ${ROBUSTNESS_TEST_DIR}/script_endless/save)
skyhop_app_test(robustness.replay_endless 2 "^skyhop: /dev/zero: the recording is bigger than 256 MB"
                --replay /dev/zero)
set(ENDLESS_CONTENT ${ROBUSTNESS_TEST_DIR}/content_endless/data)
add_test(NAME app.robustness.content_endless_setup
         COMMAND sh -c "rm -rf \"$0\" && mkdir -p \"$0\" && cp \"$1\"/*.json \"$0\" && ln -sf /dev/zero \"$0/audio.json\""
                 ${ENDLESS_CONTENT} ${PROJECT_SOURCE_DIR}/assets/data)
set_tests_properties(app.robustness.content_endless_setup PROPERTIES
                     FIXTURES_SETUP robustness_content_endless)
skyhop_app_test(robustness.content_endless 2 "^skyhop: audio.json: is bigger than 8 MB"
                --headless --content ${ENDLESS_CONTENT}
                --save-dir ${ROBUSTNESS_TEST_DIR}/content_endless/save)
set_tests_properties(app.robustness.content_endless PROPERTIES
                     FIXTURES_REQUIRED robustness_content_endless)

# An output that names the save file (or its log) would empty the progress: refused, exit 2.
set(OUTPUT_SAVE ${ROBUSTNESS_TEST_DIR}/output_is_save/save)
skyhop_app_test(robustness.trace_is_the_save 2
                "^skyhop: cannot write the trace to .*progress.db: it is the saved progress"
                --headless --seconds 1 --save-dir ${OUTPUT_SAVE} --trace ${OUTPUT_SAVE}/progress.db)
skyhop_app_test(robustness.record_is_the_log 2
                "^skyhop: cannot write the recording to .*progress.db-wal: it is the saved progress"
                --headless --seconds 1 --save-dir ${OUTPUT_SAVE}
                --record ${OUTPUT_SAVE}/../save/./progress.db-wal)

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

# Four copies at once on a new save folder: one keeps progress, the others say why they do not.
add_test(NAME robustness.four_at_once
         COMMAND ${ROBUSTNESS_DIR}/four-at-once $<TARGET_FILE:skyhop> ${ROBUSTNESS_TEST_DIR}/four)
set_tests_properties(robustness.four_at_once PROPERTIES PROCESSORS 2 TIMEOUT 60)

# --help names the save folder without creating it, or anything else.
add_test(NAME robustness.help_creates_nothing
         COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && env -u XDG_DATA_HOME HOME=\"$1\" \"$0\" --help | grep -qF \"$1/.local/share/skyhop\" && test -z \"$(ls -A \"$1\")\""
                 $<TARGET_FILE:skyhop> ${ROBUSTNESS_TEST_DIR}/help_home)

# The bot's summary to a full device: said, and status 1.
add_test(NAME robustness.bot_summary_not_written
         COMMAND sh -c "\"$0\" --bot --levels 1 --seed 1 --save-dir \"$1\" >/dev/full 2>\"$1.err\"; test $? = 1 && grep -q \"summary could not be written\" \"$1.err\""
                 $<TARGET_FILE:skyhop> ${ROBUSTNESS_TEST_DIR}/bot_full)
