# Front door: every target installs what it needs first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
WEB_DIR ?= build-web
WEB_HOST ?= 0.0.0.0
WEB_PORT ?= 8080
# V=1 shows the compiler's commands and output; by default they go to $(BUILD_DIR)/build.log.
V ?= 0

.PHONY: deps configure build test play assets sanitize tsan bench fuzz soak kills clean web serve-web test-web

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

.PHONY: game check-display package

# The game alone, what make play needs; make build adds the tests and benchmarks.
game: configure
	@V=$(V) scripts/build $(BUILD_DIR) $(JOBS) tidepoolpair

build: configure
	@V=$(V) scripts/build $(BUILD_DIR) $(JOBS)

# A short summary: what ran, "N passed, N failed" and where the whole log is (BUILD_DIR/test.log),
# which is shown only when a test fails, or with V=1.
test: build
	@V=$(V) scripts/run-tests $(BUILD_DIR) $(JOBS)
	@if [ -f $(WEB_DIR)/site/index.html ]; then $(MAKE) --no-print-directory test-web; fi

sanitize:
	@$(MAKE) --no-print-directory test BUILD_DIR=build-asan CMAKE_FLAGS="-DSANITIZE=ON -DTIDEPOOL_BENCH=OFF"

# The threaded tests under ThreadSanitizer, TSAN_RUNS times (scripts/tsan).
TSAN_RUNS ?= 3
tsan:
	@JOBS=$(JOBS) scripts/tsan $(TSAN_RUNS)

# The display is checked first: a machine without one hears so before a build, not after.
play: check-display game
	@scripts/play $(BUILD_DIR)

check-display:
	@scripts/play --check-display

# build/package/tidepoolpair_VERSION_ARCH.deb, built in its own tree (scripts/package); .ci/run
# checks it with scripts/check-package. MAINTAINER="Name <address>" names the package's maintainer.
package: deps
	@V=$(V) MAINTAINER="$(MAINTAINER)" scripts/package $(BUILD_DIR) $(JOBS)

assets:
	@scripts/install-deps --assets
	@python3 tools/assets/build.py
	@python3 tools/assets/check.py .

bench: build
	@JOBS=$(JOBS) scripts/run-bench $(BUILD_DIR)

# Each libFuzzer target for FUZZ_SECONDS, FUZZ_PROCESSES at a time (scripts/fuzz). The slowest
# targets ran 250 (texture) and 510 (particle_plist) inputs a second with all eight at once on
# seven shared cores: 8000 s gives each of sound, texture and particle_plist 2 M or more, and all
# of them far more than 10 M (docs/reliability.md).
FUZZ_SECONDS ?= 8000
FUZZ_PROCESSES ?= 1
fuzz:
	@scripts/fuzz $(FUZZ_SECONDS) $(FUZZ_PROCESSES)

# GAMES autoplayed games across the four modes in the sanitizer build (scripts/soak).
GAMES ?= 200
soak:
	@scripts/soak $(GAMES)

# KILLS SIGKILLs of the game during play on one data folder, in the sanitizer build; the store must
# come through every one (tests/reliability/KillTest.cpp; KILL_SEED replays a run). make test runs 12.
KILLS ?= 1000
kills:
	@$(MAKE) --no-print-directory build BUILD_DIR=build-asan CMAKE_FLAGS="-DSANITIZE=ON -DTIDEPOOL_BENCH=OFF"
	@KILL_RUNS=$(KILLS) build-asan/reliability_tests --gtest_filter='Kill.*'

web:
	@scripts/web/build $(WEB_DIR)

# On every interface, so a phone on the same network can play; WEB_HOST=127.0.0.1 keeps it local.
serve-web: web
	@scripts/web/serve --host $(WEB_HOST) --port $(WEB_PORT) --dir $(WEB_DIR)/site

# Rebuilt first: the browser tests must never judge a stale page.
test-web: web
	@scripts/web/test $(WEB_DIR)/site

# Load over an emulated phone link and frames a second in headless chromium (bench/README.md).
.PHONY: bench-web
bench-web: web
	@scripts/web/bench $(WEB_DIR)/site

clean:
	@rm -rf $(BUILD_DIR) build-asan build-tsan $(WEB_DIR)
