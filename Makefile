# Thin wrappers around CMake. `make play` and `make test` do all the set-up on a fresh machine.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
# Seconds each fuzz target runs under `make fuzz`.
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
GENERATOR  ?= Ninja
CMAKE_ARGS ?=
# Extra host options, for example PLAY_ARGS="--goto alchemy"; empty starts at the title.
PLAY_ARGS  ?=
# Where `make install` puts the game (DESTDIR is honoured too).
PREFIX     ?= /usr/local

.PHONY: all deps configure build play test bench sanitize fuzz format clean install package

all: build

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# A window when a display is there; otherwise a few headless seconds and a screenshot.
play: build
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD)/host/alchemy $(PLAY_ARGS); \
	else \
	  echo "No display: running headless for 5 seconds."; \
	  $(BUILD)/host/alchemy --headless --frames 300 --screenshot $(BUILD)/play.png $(PLAY_ARGS) && \
	  echo "Screenshot written to $(BUILD)/play.png"; \
	fi

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, written to $(BUILD)/.
package: build
	@cd $(BUILD) && cpack -G DEB

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

sanitize: deps
	@cmake -S . -B $(ASAN_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DALCHEMY_SANITIZE=ON \
	  -DALCHEMY_BUILD_BENCH=OFF $(CMAKE_ARGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS) --timeout 600

# Each fuzz target for FUZZ_SECONDS, with clang's libFuzzer (under the address and undefined-behaviour
# sanitizers), starting from the committed corpus in tools/fuzz/corpus. New inputs it finds go to
# $(FUZZ_BUILD)/corpus, crashes to $(FUZZ_BUILD)/artifacts; a crash fails the target. A found input
# worth keeping is copied into tools/fuzz/corpus, where `make test` replays it.
fuzz: deps
	@if ! command -v clang++ >/dev/null 2>&1; then echo "make fuzz needs clang (apt-get install clang)"; exit 1; fi
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DALCHEMY_FUZZ=ON \
	  -DALCHEMY_BUILD_TESTS=OFF -DALCHEMY_BUILD_BENCH=OFF $(CMAKE_ARGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_layout fuzz_input fuzz_server_reply alchemy_assets
	@mkdir -p $(FUZZ_BUILD)/artifacts
	@for t in layout input server_reply; do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
	  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  $(FUZZ_BUILD)/tools/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -dict=tools/fuzz/$$t.dict -artifact_prefix=$(FUZZ_BUILD)/artifacts/$$t- -print_final_stats=1 \
	    $(FUZZ_BUILD)/corpus/$$t tools/fuzz/corpus/$$t || exit 1; \
	done

format:
	@find platform Classes host server tools tests bench -name '*.h' -o -name '*.cpp' | xargs -r clang-format -i

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
