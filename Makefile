# Front door of the project: `make play` and `make test` work on a fresh Debian machine.
JOBS ?= $(shell nproc)
RELEASE := build/release
CHECK := build/check
ASAN := build/asan
DEMO_SAVE := $(RELEASE)/demo-save
ARGS ?=
# The test builds keep line tables only (-g1): enough for every backtrace and sanitizer report,
# and a third less compiling than full debug information.
LINES_ONLY := -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_DEBUG="-g1"

FUZZ_SECONDS ?= 60

.PHONY: play demo test deps play-deps build check asan bench fuzz art format format-check clean level-report \
	web serve-web web-test web-bench

# The game in its window, on the player's own saved progress. Without a display it says so
# and plays headless for a few seconds instead.
play: play-deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DSKYHOP_BENCH=OFF -DSKYHOP_TESTS=OFF
	cmake --build $(RELEASE) -j$(JOBS) --target skyhop
	./$(RELEASE)/src/app/skyhop $(ARGS)

# The demo script headless, with its trace. It cheats its wins, so it plays on a save folder
# of its own, fresh each time.
demo: play-deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DSKYHOP_BENCH=OFF -DSKYHOP_TESTS=OFF
	cmake --build $(RELEASE) -j$(JOBS) --target skyhop
	rm -rf $(DEMO_SAVE)
	./$(RELEASE)/src/app/skyhop --headless --script assets/demo.script --save-dir $(DEMO_SAVE) \
		--trace - $(ARGS)

test: deps check asan web-test

# Every level of the shipped content played by the bot at each skill, on all cores: writes
# docs/levels.md and its plot docs/levels.svg (scripts/level-report --help for its options).
level-report: play-deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DSKYHOP_BENCH=OFF -DSKYHOP_TESTS=OFF
	cmake --build $(RELEASE) -j$(JOBS) --target skyhop
	scripts/level-report --binary $(RELEASE)/src/app/skyhop $(ARGS)

deps:
	@scripts/install-deps

# What the desktop game alone needs, for the commands that only build and play it.
play-deps:
	@scripts/install-deps --play

# The browser build (docs/web.md): the libraries from Debian's sources, built once into
# $(WEB_DEPS), then the game with Debian's emscripten, then the page in $(WEB).
WEB := build/web
WEB_BUILD := build/web-build
WEB_DEPS := build/web-deps
WEB_JOBS ?= $(JOBS)
WEB_PORT ?= 8640
export NODE_PATH := /usr/share/nodejs
# Emscripten builds its system libraries into its cache on first use: where the machine's is
# not writable (not root), into a cache of the build's own.
ifeq ($(shell test -w /usr/share/emscripten/cache && echo yes),)
export EM_CACHE := $(abspath $(WEB_DEPS))/emcache
endif

web: deps
	WEB_DEPS_JOBS=$(WEB_JOBS) scripts/web-deps $(WEB_DEPS)
	emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
		-DSKYHOP_WEB_DEPS=$(abspath $(WEB_DEPS))/prefix >/dev/null
	cmake --build $(WEB_BUILD) -j$(WEB_JOBS) --target skyhop_page
	scripts/web-page $(WEB_BUILD)/src/app/web $(WEB)

serve-web: web
	scripts/serve-web $(WEB) --port $(WEB_PORT)

# The page in headless chromium on a phone (web/test/), the headless binary beside it for the
# trace it must match.
web-test: web build
	scripts/web-test $(WEB) $(CHECK)/src/app/skyhop

# The browser build's figures (docs/PERFORMANCE.md): first frame, transfer, frame work, heap.
web-bench: web
	scripts/web-test --bench $(WEB)

build: deps
	cmake -S . -B $(CHECK) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LINES_ONLY)
	cmake --build $(CHECK) -j$(JOBS)

check: build
	ctest --test-dir $(CHECK) --output-on-failure -j$(JOBS)

# The same tests with AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DSKYHOP_SANITIZE=ON -DSKYHOP_BENCH=OFF \
		$(LINES_ONLY)
	cmake --build $(ASAN) -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(ASAN) --output-on-failure -j$(JOBS)

# Every benchmark pinned to one core (BENCH_CPU), as docs/PERFORMANCE.md measures them; the
# window's figures under a virtual X server, failing when one misses its goal.
BENCH_CPU ?= 1
bench: deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DSKYHOP_BENCH=ON
	cmake --build $(RELEASE) -j$(JOBS) --target engine_bench bot_bench skyhop
	taskset -c $(BENCH_CPU) ./$(RELEASE)/bench/engine_bench --benchmark_repetitions=5 \
		--benchmark_report_aggregates_only=true
	taskset -c $(BENCH_CPU) ./$(RELEASE)/bench/bot/bot_bench --benchmark_repetitions=3 \
		--benchmark_report_aggregates_only=true
	bench/window-bench $(RELEASE) --cpu $(BENCH_CPU)

# libFuzzer on the content loader, the script parser and the recording reader (fuzz/README.md).
fuzz: deps
	JOBS=$(JOBS) fuzz/run-all $(FUZZ_SECONDS)

# The SVG art and the sound bank are generated: edit scripts/make-art, then run this.
art:
	python3 scripts/make-art

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

format-check:
	git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
