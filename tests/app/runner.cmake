# The runner's tools from the command line: the bot's summary, a recording replayed to the same
# trace, broken recordings and a broken invariant. Included by tests/app/CMakeLists.txt.
set(RUNNER_TEST_DIR ${APP_TEST_DIR}/runner)
file(MAKE_DIRECTORY ${RUNNER_TEST_DIR})

skyhop_app_test(runner.bot 0
                "^\\{\"levelsWon\":[0-9]+,\"levelsLost\":[0-9]+,\"continues\":[0-9]+,\"frames\":[0-9]+,"
                --bot --levels 2 --seed 3 --check --save-dir ${RUNNER_TEST_DIR}/bot/save)
skyhop_app_test(runner.bot_levels_needs_bot 2 "--levels" --levels 2 --headless)
skyhop_app_test(runner.bot_casual 0 "\"skill\":\"casual\",\"perLevel\":\\[\\{\"level\":[0-9]+,\"won\":[0-9]+,\"lost\":[0-9]+\\}"
                --bot --skill casual --levels 2 --seed 3 --check
                --save-dir ${RUNNER_TEST_DIR}/bot_casual/save)
skyhop_app_test(runner.bot_skill_needs_bot 2 "--skill" --skill casual --headless)
skyhop_app_test(runner.bot_skill_unknown 2 "--skill" --bot --skill pro)
skyhop_app_test(runner.ads_unknown 2 "--ads" --headless --ads maybe)

# A bot run recorded, then replayed: the two traces are the same file.
add_test(NAME app.runner.record_fresh COMMAND ${CMAKE_COMMAND} -E rm -rf ${RUNNER_TEST_DIR}/record)
set_tests_properties(app.runner.record_fresh PROPERTIES FIXTURES_SETUP runner_record_fresh)
skyhop_app_test(runner.record 0 "\"end\":\"levels\"" --bot --levels 1 --seed 3 --check
                --save-dir ${RUNNER_TEST_DIR}/record/save --record ${RUNNER_TEST_DIR}/bot.skyrec
                --trace ${RUNNER_TEST_DIR}/recorded.jsonl)
set_tests_properties(app.runner.record PROPERTIES FIXTURES_REQUIRED runner_record_fresh
                     FIXTURES_SETUP runner_recording)
skyhop_app_test(runner.replay 0 "save folder \\(a replay's own, in memory\\)"
                --replay ${RUNNER_TEST_DIR}/bot.skyrec --check
                --trace ${RUNNER_TEST_DIR}/replayed.jsonl)
set_tests_properties(app.runner.replay PROPERTIES FIXTURES_REQUIRED runner_recording
                     FIXTURES_SETUP runner_replayed)
add_test(NAME app.runner.replay_same_trace
         COMMAND ${CMAKE_COMMAND} -E compare_files ${RUNNER_TEST_DIR}/recorded.jsonl
                 ${RUNNER_TEST_DIR}/replayed.jsonl)
set_tests_properties(app.runner.replay_same_trace PROPERTIES FIXTURES_REQUIRED runner_replayed)

skyhop_app_test(runner.replay_missing 2 "missing.skyrec: cannot read the recording"
                --replay ${RUNNER_TEST_DIR}/missing.skyrec)
file(WRITE ${RUNNER_TEST_DIR}/cut.skyrec
     "skyhop-recording 1\nseed 3\ncontent 0123456789abcdef\nscreen 640 960\n"
     "step 0.016666666666666666\nidle 30\n")
skyhop_app_test(runner.replay_cut_short 2 "cut.skyrec:7: the recording stops before its end line"
                --replay ${RUNNER_TEST_DIR}/cut.skyrec)
file(WRITE ${RUNNER_TEST_DIR}/other.skyrec
     "skyhop-recording 1\nseed 3\ncontent 0123456789abcdef\nscreen 640 960\nend seconds 0\n")
skyhop_app_test(runner.replay_other_content 2 "recorded on content 0123456789abcdef, but the content"
                --replay ${RUNNER_TEST_DIR}/other.skyrec)
skyhop_app_test(runner.record_unwritable 2 "cannot write the recording to"
                --headless --seconds 0 --record ${RUNNER_TEST_DIR}/no/such/folder/run.skyrec
                --save-dir ${RUNNER_TEST_DIR}/unwritable/save)

# A payout of nothing takes the run's score back out of an empty balance: --check stops there.
file(WRITE ${RUNNER_TEST_DIR}/negative.script
     "wait 0.5\ntap 320 480\nwait 0.5\ntap 320 700\nwait 0.6\ncall BonusSlotScore 0\nwait 0.1\n")
add_test(NAME app.runner.check_fresh COMMAND ${CMAKE_COMMAND} -E rm -rf ${RUNNER_TEST_DIR}/check)
set_tests_properties(app.runner.check_fresh PROPERTIES FIXTURES_SETUP runner_check_fresh)
skyhop_app_test(runner.check 3 "\"ev\":\"invariant\",\"name\":\"totalScore\",\"totalScore\":-"
                --headless --seed 3 --check --script ${RUNNER_TEST_DIR}/negative.script
                --save-dir ${RUNNER_TEST_DIR}/check/save --trace -)
set_tests_properties(app.runner.check PROPERTIES FIXTURES_REQUIRED runner_check_fresh)

# A run with a failing advert provider, recorded and replayed: the replay answers the same way.
add_test(NAME app.runner.ads_record_fresh COMMAND ${CMAKE_COMMAND} -E rm -rf ${RUNNER_TEST_DIR}/ads)
set_tests_properties(app.runner.ads_record_fresh PROPERTIES FIXTURES_SETUP runner_ads_fresh)
skyhop_app_test(runner.ads_record 0 "seed 4" --headless --seconds 7 --seed 4 --ads fail
                --save-dir ${RUNNER_TEST_DIR}/ads/save --record ${RUNNER_TEST_DIR}/ads.skyrec
                --trace ${RUNNER_TEST_DIR}/ads-recorded.jsonl)
set_tests_properties(app.runner.ads_record PROPERTIES FIXTURES_REQUIRED runner_ads_fresh
                     FIXTURES_SETUP runner_ads_recording)
skyhop_app_test(runner.ads_replay 0 "seed 4" --replay ${RUNNER_TEST_DIR}/ads.skyrec
                --trace ${RUNNER_TEST_DIR}/ads-replayed.jsonl)
set_tests_properties(app.runner.ads_replay PROPERTIES FIXTURES_REQUIRED runner_ads_recording
                     FIXTURES_SETUP runner_ads_replayed)
add_test(NAME app.runner.ads_replay_same_trace
         COMMAND ${CMAKE_COMMAND} -E compare_files ${RUNNER_TEST_DIR}/ads-recorded.jsonl
                 ${RUNNER_TEST_DIR}/ads-replayed.jsonl)
set_tests_properties(app.runner.ads_replay_same_trace PROPERTIES FIXTURES_REQUIRED
                     runner_ads_replayed)

# --watch: a bad path stops the run before anything runs; a watched run recorded and replayed
# with the same --watch gives the same trace, its sprites, animations and sounds included.
skyhop_app_test(runner.watch_bad_path 2 "--watch: \"UIRoot//Label\": an empty name between"
                --headless --watch UIRoot//Label)
skyhop_app_test(runner.watch_part_of_a_name 2 "--watch: \"Hero/Face\\*\": '\\*' stands for a whole"
                --headless --watch Hero/Face*)
add_test(NAME app.runner.watch_record_fresh
         COMMAND ${CMAKE_COMMAND} -E rm -rf ${RUNNER_TEST_DIR}/watch)
set_tests_properties(app.runner.watch_record_fresh PROPERTIES FIXTURES_SETUP runner_watch_fresh)
skyhop_app_test(runner.watch_record 0 "seed 6" --headless --seed 6 --watch all
                --script ${PROJECT_SOURCE_DIR}/assets/demo.script
                --save-dir ${RUNNER_TEST_DIR}/watch/save --record ${RUNNER_TEST_DIR}/watch.skyrec
                --trace ${RUNNER_TEST_DIR}/watch-recorded.jsonl)
set_tests_properties(app.runner.watch_record PROPERTIES FIXTURES_REQUIRED runner_watch_fresh
                     FIXTURES_SETUP runner_watch_recording)
skyhop_app_test(runner.watch_replay 0 "seed 6" --replay ${RUNNER_TEST_DIR}/watch.skyrec
                --watch all --trace ${RUNNER_TEST_DIR}/watch-replayed.jsonl)
set_tests_properties(app.runner.watch_replay PROPERTIES FIXTURES_REQUIRED runner_watch_recording
                     FIXTURES_SETUP runner_watch_replayed)
add_test(NAME app.runner.watch_replay_same_trace
         COMMAND ${CMAKE_COMMAND} -E compare_files ${RUNNER_TEST_DIR}/watch-recorded.jsonl
                 ${RUNNER_TEST_DIR}/watch-replayed.jsonl)
set_tests_properties(app.runner.watch_replay_same_trace PROPERTIES FIXTURES_REQUIRED
                     runner_watch_replayed)
