# Thin wrapper over CMake presets. `make run` plays, `make test` runs every test. Each target
# builds only what it uses: `make run` the game alone, `make bench` the benchmarks, `make tools`
# the team's programs; `make build-release` builds everything in the release build.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
MAKEFLAGS += --no-print-directory
SECONDS_HEADLESS ?= 10

.PHONY: deps run test test-fast build-release build-debug build-debug-fast bench soak soak-signals tools content clean configure-release \
        deps-phone phone test-phone package

deps:
	@scripts/install-deps

configure-release: deps
	@cmake --preset release >/dev/null

build-release: configure-release
	@cmake --build --preset release -j $(JOBS)

build-debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

run: configure-release
	@cmake --build --preset release -j $(JOBS) --target bassline
	@scripts/run-game build/release/app/bassline $(SECONDS_HEADLESS)

test: build-debug
	@scripts/run-tests build/debug $(JOBS)

# The debug build without sanitizers, for quick iteration: it builds and runs in a fraction of
# the time. `make test` is the one that counts (AddressSanitizer and UBSan catch what this cannot).
build-debug-fast: deps
	@cmake --preset debug-fast >/dev/null
	@cmake --build --preset debug-fast -j $(JOBS)

test-fast: build-debug-fast
	@scripts/run-tests build/debug-fast $(JOBS)

# The benchmarks, then the window's frame under Xvfb beside the first renderer's, built from
# its commit (scripts/frame-bench), and the processor time a second of play takes on high, low
# and under the battery saver (scripts/battery-bench); both skipped, with a note, without xvfb-run.
bench: configure-release
	@cmake --build --preset release -j $(JOBS) --target bench render_bench
	@build/release/bench/bench
	@if command -v xvfb-run >/dev/null; then scripts/frame-bench $(JOBS); \
	else echo "xvfb-run not found: the window's frame (bench/render/render_bench) not measured"; fi
	@cmake --build --preset release -j $(JOBS) --target bassline
	@if command -v xvfb-run >/dev/null; then xvfb-run -a -s "-screen 0 1280x2000x24" scripts/battery-bench build/release/app/bassline; \
	else echo "xvfb-run not found: the processor time per second of play (scripts/battery-bench) not measured"; fi

# 24 game-hours of the grown club under the autoplay; not part of `make test` (bench/soak/club_soak.cpp).
SOAK_HOURS ?= 24
soak: configure-release
	@cmake --build --preset release -j $(JOBS) --target club_soak
	@build/release/bench/club_soak --hours $(SOAK_HOURS)

# Long autoplay runs ended by SIGTERM at random moments: the quit's work is all done
# (bench/soak/stop_signal_soak.py; SOAK_TRIES runs, SOAK_SIGNAL_HOURS game-hours each).
SOAK_TRIES ?= 20
SOAK_SIGNAL_HOURS ?= 10
soak-signals: configure-release
	@cmake --build --preset release -j $(JOBS) --target bassline
	@bench/soak/stop_signal_soak.py --tries $(SOAK_TRIES) --hours $(SOAK_SIGNAL_HOURS) --jobs 4

# The arm64 build for Linux phones and tablets, cross-compiled (cmake/aarch64-linux-gnu.cmake):
# the game in build/phone/app/bassline.
deps-phone:
	@scripts/install-deps phone

phone: deps-phone
	@cmake --preset phone >/dev/null
	@cmake --build --preset phone -j $(JOBS) --target bassline

# Every test built for arm64 and run under qemu-aarch64 (scripts/run-tests says what it leaves out).
test-phone: deps-phone
	@cmake --preset phone >/dev/null
	@cmake --build --preset phone -j $(JOBS)
	@scripts/run-tests build/phone $(JOBS)

# .deb packages for amd64 and arm64 in build/packages/ (scripts/make-package).
package: deps-phone
	@scripts/make-package $(JOBS)

tools: configure-release
	@cmake --build --preset release -j $(JOBS) --target tools

# Writes the generated scenes and templates again and formats every scene and template file.
content: deps
	@python3 tools/content/regenerate.py

clean:
	rm -rf build
