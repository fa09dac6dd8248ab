# Thin wrapper over CMake presets. `make run` plays, `make test` runs every test.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
MAKEFLAGS += --no-print-directory
SECONDS_HEADLESS ?= 10

.PHONY: deps run test build-release build-debug bench clean

deps:
	@scripts/install-deps

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

run: build-release
	@scripts/run-game build/release/app/bassline $(SECONDS_HEADLESS)

test: build-debug
	@scripts/run-tests build/debug $(JOBS)

bench: build-release
	@build/release/bench/bench

clean:
	rm -rf build
