# The game in its window, from the command line: screenshots in a virtual X server, what is
# checked before a window opens, options that need a headless run, and the installed game.
# Included by tests/app/CMakeLists.txt, so skyhop_app_test, APP_TEST_DIR and EXPECT are at hand.
find_program(XVFB_RUN xvfb-run)

# A case that must not find a display: SDL's X11 driver with nowhere to connect.
function(skyhop_no_display_test name status pattern)
  skyhop_app_test(${name} ${status} ${pattern} ${ARGN})
  set_tests_properties(app.${name} PROPERTIES ENVIRONMENT_MODIFICATION
                       "DISPLAY=unset:;WAYLAND_DISPLAY=unset:;SDL_VIDEODRIVER=set:x11")
endfunction()

# A case in a virtual X server as large as a desktop, so the window opens at 640 x 960. As for
# sdl.x11_window (tests/engine/platform/sdl), the sanitizer build checks memory errors here but not leaks: the
# GL driver and D-Bus behind a real window keep allocations the leak checker cannot place.
function(skyhop_window_test name status pattern)
  skyhop_next_display(display)
  add_test(NAME app.${name}
           COMMAND sh ${EXPECT} ${status} ${pattern} ${XVFB_RUN} -a -n ${display}
                   -s "-screen 0 1280x1024x24" $<TARGET_FILE:skyhop> ${ARGN})
  set(environment "XDG_DATA_HOME=${APP_TEST_DIR}/${name}/data" "SDL_AUDIODRIVER=dummy"
      "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  set_tests_properties(app.${name} PROPERTIES TIMEOUT 120 ENVIRONMENT "${environment}")
endfunction()

# With no display at all SDL would pick its offscreen driver: a window nobody sees counts as
# no display, and the game runs headless.
skyhop_app_test(no_display_at_all 0 "no display .*offscreen driver.*running headless"
                --seconds 0.1 --save-dir ${APP_TEST_DIR}/no_display_at_all/save)
set_tests_properties(app.no_display_at_all PROPERTIES ENVIRONMENT_MODIFICATION
                     "DISPLAY=unset:;WAYLAND_DISPLAY=unset:;SDL_VIDEODRIVER=unset:")

# Everything wrong with the files is found before a window opens: these fail the same with or
# without a display.
skyhop_no_display_test(window_bad_content 2 "nowhere: not a content folder"
                       --content ${APP_TEST_DIR}/window_bad_content/nowhere
                       --save-dir ${APP_TEST_DIR}/window_bad_content/save)
set(BAD_SOUNDS_DIR ${APP_TEST_DIR}/window_bad_sounds)
file(WRITE ${BAD_SOUNDS_DIR}/sounds.json
     [=[{ "sfx_coin": { "notes": [ { "wave": "saw", "note": "E6", "duration": 0.1 } ] } }]=])
add_test(NAME app.window_bad_sounds_content
         COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/assets/data
                 ${BAD_SOUNDS_DIR}/data)
set_tests_properties(app.window_bad_sounds_content PROPERTIES FIXTURES_SETUP bad_sounds)
skyhop_no_display_test(window_bad_sounds 2 "^skyhop: sounds.json: /sfx_coin/notes/0/wave: "
                       --content ${BAD_SOUNDS_DIR}/data --save-dir ${BAD_SOUNDS_DIR}/save)
set_tests_properties(app.window_bad_sounds PROPERTIES FIXTURES_REQUIRED bad_sounds)

# A screenshot needs a window: without one it fails rather than run headless.
set(NO_DISPLAY_DIR ${APP_TEST_DIR}/screenshot_no_display)
skyhop_no_display_test(screenshot_no_display 1 "no display \\(.+\\). cannot take the screenshot$"
                       --screenshot ${NO_DISPLAY_DIR}/shot.png --seconds 0.1
                       --save-dir ${NO_DISPLAY_DIR}/save)

if(XVFB_RUN)
  set(SHOT_DIR ${APP_TEST_DIR}/screenshot)
  add_test(NAME app.screenshot_clean COMMAND ${CMAKE_COMMAND} -E rm -rf ${SHOT_DIR})
  set_tests_properties(app.screenshot_clean PROPERTIES FIXTURES_SETUP screenshot_clean)
  skyhop_window_test(screenshot 0 "^skyhop: 60 frames, 1.000 game seconds, seed 3,"
                     --screenshot ${SHOT_DIR}/shot.png --seconds 1 --seed 3 --mute
                     --save-dir ${SHOT_DIR}/save)
  set_tests_properties(app.screenshot PROPERTIES FIXTURES_REQUIRED screenshot_clean
                       FIXTURES_SETUP screenshot_taken)
  add_test(NAME app.screenshot_is_png
           COMMAND sh -c [=[test "$(head -c 4 "$1" | tail -c 3)" = PNG]=] sh ${SHOT_DIR}/shot.png)
  set_tests_properties(app.screenshot_is_png PROPERTIES FIXTURES_REQUIRED screenshot_taken)

  skyhop_window_test(screenshot_unwritable 1 "cannot write the screenshot to .*/missing/shot.png"
                     --screenshot ${APP_TEST_DIR}/screenshot_unwritable/missing/shot.png
                     --seconds 0.1 --mute --save-dir ${APP_TEST_DIR}/screenshot_unwritable/save)

  # A script that ends before --seconds ends the run and its shot there, as a scripted run
  # ends: 0.2 s is 12 frames.
  set(EARLY_DIR ${APP_TEST_DIR}/screenshot_early_script)
  file(WRITE ${EARLY_DIR}/short.script "wait 0.2\n")
  add_test(NAME app.screenshot_early_clean COMMAND ${CMAKE_COMMAND} -E rm -rf ${EARLY_DIR}/save
                                                   ${EARLY_DIR}/shot.png)
  set_tests_properties(app.screenshot_early_clean PROPERTIES FIXTURES_SETUP screenshot_early)
  skyhop_window_test(screenshot_early_script 0
                     "\"ev\":\"end\",\"frames\":12,\"reason\":\"script\""
                     --screenshot ${EARLY_DIR}/shot.png --seconds 5 --seed 3 --mute
                     --script ${EARLY_DIR}/short.script --save-dir ${EARLY_DIR}/save --trace -)
  set_tests_properties(app.screenshot_early_script PROPERTIES FIXTURES_REQUIRED screenshot_early
                       FIXTURES_SETUP screenshot_early_taken)
  add_test(NAME app.screenshot_early_is_written
           COMMAND sh -c [=[test "$(head -c 4 "$1" | tail -c 3)" = PNG]=] sh ${EARLY_DIR}/shot.png)
  set_tests_properties(app.screenshot_early_is_written PROPERTIES
                       FIXTURES_REQUIRED screenshot_early_taken)

  # A trace file outlives the game that writes to it, to the last line.
  set(TRACE_DIR ${APP_TEST_DIR}/window_trace_file)
  add_test(NAME app.window_trace_dir COMMAND ${CMAKE_COMMAND} -E make_directory ${TRACE_DIR})
  set_tests_properties(app.window_trace_dir PROPERTIES FIXTURES_SETUP window_trace_dir)
  skyhop_window_test(window_trace_file 0 "^skyhop: 30 frames, 0.500 game seconds, seed 3,"
                     --screenshot ${TRACE_DIR}/shot.png --seconds 0.5 --seed 3 --mute
                     --trace ${TRACE_DIR}/run.trace --save-dir ${TRACE_DIR}/save)
  set_tests_properties(app.window_trace_file PROPERTIES FIXTURES_REQUIRED window_trace_dir)

  # --check stops a windowed run at the first broken invariant, as headless: a payout of nothing
  # takes the run's score back out of an empty balance. No shot is taken of a run cut short.
  set(CHECK_DIR ${APP_TEST_DIR}/window_check)
  file(WRITE ${CHECK_DIR}/negative.script
       "wait 0.5\ntap 320 480\nwait 0.5\ntap 320 700\nwait 0.6\ncall BonusSlotScore 0\nwait 0.1\n")
  add_test(NAME app.window_check_clean COMMAND ${CMAKE_COMMAND} -E rm -rf ${CHECK_DIR}/save)
  set_tests_properties(app.window_check_clean PROPERTIES FIXTURES_SETUP window_check_save)
  skyhop_window_test(window_check 3 "\"ev\":\"invariant\",\"name\":\"totalScore\""
                     --check --screenshot ${CHECK_DIR}/shot.png --seconds 3 --seed 3 --mute
                     --script ${CHECK_DIR}/negative.script --save-dir ${CHECK_DIR}/save --trace -)
  set_tests_properties(app.window_check PROPERTIES FIXTURES_REQUIRED window_check_save)

  # A script plays in the window as headless, in frames of 1/60 s (paced, for people to watch).
  set(WINDOW_SCRIPT ${APP_TEST_DIR}/window_script/start.script)
  file(WRITE ${WINDOW_SCRIPT} "wait 0.5\ntap 320 480\nwait 0.3\ntap 320 700\nwait 0.2\n")
  add_test(NAME app.window_script_clean
           COMMAND ${CMAKE_COMMAND} -E rm -rf ${APP_TEST_DIR}/window_script/save)
  set_tests_properties(app.window_script_clean PROPERTIES FIXTURES_SETUP window_script_save)
  set(SCRIPT_END "\"ev\":\"end\",\"frames\":60,\"reason\":\"script\",\"saved\":true")
  skyhop_window_test(window_script 0 ${SCRIPT_END} --script ${WINDOW_SCRIPT} --seed 1 --mute
                     --save-dir ${APP_TEST_DIR}/window_script/save --trace -)
  set_tests_properties(app.window_script PROPERTIES FIXTURES_REQUIRED window_script_save)

  # A second of the window on real time, recorded, then replayed headless: frames of whatever
  # length the machine gave come back as the same trace.
  set(RECORD_DIR ${APP_TEST_DIR}/window_record)
  add_test(NAME app.window_record_clean COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\"" sh
                                              ${RECORD_DIR})
  set_tests_properties(app.window_record_clean PROPERTIES FIXTURES_SETUP window_record_clean)
  skyhop_window_test(window_record 0 "seed 5," --seconds 1 --seed 5 --mute
                     --save-dir ${RECORD_DIR}/save --record ${RECORD_DIR}/run.skyrec
                     --trace ${RECORD_DIR}/recorded.jsonl)
  set_tests_properties(app.window_record PROPERTIES FIXTURES_REQUIRED window_record_clean
                       FIXTURES_SETUP window_recorded)
  skyhop_app_test(window_replay 0 "seed 5," --replay ${RECORD_DIR}/run.skyrec
                  --trace ${RECORD_DIR}/replayed.jsonl)
  set_tests_properties(app.window_replay PROPERTIES FIXTURES_REQUIRED window_recorded
                       FIXTURES_SETUP window_replayed)
  add_test(NAME app.window_replay_same_trace
           COMMAND ${CMAKE_COMMAND} -E compare_files ${RECORD_DIR}/recorded.jsonl
                   ${RECORD_DIR}/replayed.jsonl)
  set_tests_properties(app.window_replay_same_trace PROPERTIES FIXTURES_REQUIRED window_replayed)
endif()

# `cmake --install` into a prefix of its own; the installed binary, run from elsewhere, finds
# the installed content (its --help names it) and plays a second headless.
set(INSTALL_DIR ${APP_TEST_DIR}/install)
add_test(NAME app.install
         COMMAND sh ${EXPECT} 0 "^skyhop: 60 frames, 1.000 game seconds, seed 7, save folder "
                 sh -c [=[
set -e
build=$1 prefix=$2/prefix work=$2/work
rm -rf "$prefix" "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$prefix" > /dev/null
for f in bin/skyhop share/skyhop/data/game.json share/skyhop/art/icon.svg \
         share/skyhop/sounds.json share/applications/skyhop.desktop \
         share/icons/hicolor/scalable/apps/skyhop.svg; do
  test -f "$prefix/$f" || { echo "not installed: $f"; exit 1; }
done
cd "$work"
"$prefix/bin/skyhop" --help | grep -qF "$prefix/share/skyhop/data" ||
  { echo "the installed binary does not use the installed content"; exit 1; }
exec "$prefix/bin/skyhop" --headless --seconds 1 --seed 7 --save-dir "$work/save"
]=] sh ${PROJECT_BINARY_DIR} ${INSTALL_DIR})
set_tests_properties(app.install PROPERTIES TIMEOUT 120
                     ENVIRONMENT "XDG_DATA_HOME=${INSTALL_DIR}/data")
