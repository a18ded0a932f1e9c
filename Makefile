# Front door of the project: `make play` and `make test` work on a fresh Debian machine.
JOBS ?= $(shell nproc)
RELEASE := build/release
CHECK := build/check
ASAN := build/asan
DEMO_SAVE := $(RELEASE)/demo-save
ARGS ?=

.PHONY: play test deps build check asan bench format format-check clean

# Until the window exists the game plays its demo script headless and prints the trace. The
# demo cheats its wins, so it plays on a save folder of its own, fresh each time.
play: deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DSKYHOP_BENCH=OFF
	cmake --build $(RELEASE) -j$(JOBS) --target skyhop
	@echo "skyhop: the window arrives later; playing assets/demo.script headless" >&2
	rm -rf $(DEMO_SAVE)
	./$(RELEASE)/src/app/skyhop --headless --script assets/demo.script --save-dir $(DEMO_SAVE) \
		--trace - $(ARGS)

test: deps check asan

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(CHECK) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(CHECK) -j$(JOBS)

check: build
	ctest --test-dir $(CHECK) --output-on-failure -j$(JOBS)

# The same tests with AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DSKYHOP_SANITIZE=ON -DSKYHOP_BENCH=OFF
	cmake --build $(ASAN) -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(ASAN) --output-on-failure -j$(JOBS)

bench: deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DSKYHOP_BENCH=ON
	cmake --build $(RELEASE) -j$(JOBS) --target engine_bench
	./$(RELEASE)/bench/engine_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

format-check:
	git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
