# Thin wrappers around CMake. `make play` and `make test` do all the set-up on a fresh machine.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
GENERATOR  ?= Ninja
CMAKE_ARGS ?=
# Until the opening screens exist, play starts on the first playable screen.
PLAY_ARGS  ?= --goto alchemy
# Where `make install` puts the game (DESTDIR is honoured too).
PREFIX     ?= /usr/local

.PHONY: all deps configure build play test bench sanitize format clean install package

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

format:
	@find platform Classes host server tools tests bench -name '*.h' -o -name '*.cpp' | xargs -r clang-format -i

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD)
