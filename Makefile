# Front door: every target installs what it needs first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build test play assets sanitize bench clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j$(JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)

sanitize:
	@$(MAKE) test BUILD_DIR=build-asan CMAKE_FLAGS="-DSANITIZE=ON -DTIDEPOOL_BENCH=OFF"

play: build
	@scripts/play $(BUILD_DIR)

assets:
	@scripts/install-deps --assets
	@python3 tools/assets/build.py

bench: build
	@scripts/run-bench $(BUILD_DIR)

clean:
	@rm -rf $(BUILD_DIR) build-asan
