# Thin wrapper over CMake presets. `make run` plays, `make test` runs every test. Each target
# builds only what it uses: `make run` the game alone, `make bench` the benchmarks, `make tools`
# the team's programs; `make build-release` builds everything in the release build.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
MAKEFLAGS += --no-print-directory
SECONDS_HEADLESS ?= 10

.PHONY: deps run test build-release build-debug bench tools content clean configure-release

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

bench: configure-release
	@cmake --build --preset release -j $(JOBS) --target bench
	@build/release/bench/bench

tools: configure-release
	@cmake --build --preset release -j $(JOBS) --target tools

# Writes the generated scenes and templates again and formats every scene and template file.
content: deps
	@python3 tools/content/regenerate.py

clean:
	rm -rf build
