# The two commands of the README. Each installs what is missing, configures
# and builds first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps deps-run build clean sanitize record hardened fuzz bench release readme-gif install package format format-check tidy

deps:
	@bash tools/install-deps.sh test

deps-run:
	@bash tools/install-deps.sh run

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Only what building and running the saver needs: its packages, the program
# and its data.
run: deps-run
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target tovik
	cd $(BUILD) && ./tovik /s

# The build's output only when it fails; a line per group of tests and the
# whole output of the ones that failed (tools/ci/test.sh).
test: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@bash tools/ci/test.sh $(BUILD) $(JOBS)

sanitize: deps
	@cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTOVIK_SANITIZE=ON -DTOVIK_BENCH=OFF >/dev/null
	@bash tools/ci/test.sh build-sanitize $(JOBS)

# The release build with Debian's hardening flags, checked with
# hardening-check.
hardened: deps
	@bash tools/hardening/build.sh build-hardened $(JOBS)
	@bash tools/hardening/check.sh build-hardened/tovik build-hardened/tovik-record \
	    build-hardened/tovik-check build-hardened/tovik-import build-hardened/tovik-gnome-idle

# Installs the program, its data and its documents under PREFIX (default
# /usr/local), staged under DESTDIR when that is given.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package from the hardened build, its file list, and lintian's
# report, which must hold no errors.
package: hardened
	@bash tools/package/build.sh build-hardened

# Every fuzz target for FUZZ_SECONDS (libFuzzer under clang with ASan and
# UBSan, FUZZ_JOBS processes each); the test suite replays what it found.
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= 3
fuzz: deps
	@bash fuzz/run.sh $(FUZZ_SECONDS) $(FUZZ_JOBS)

# The C++ sources in the style of .clang-format: format-check lists what
# differs, format rewrites it.
format-check: deps
	@bash tools/ci/format.sh check

format:
	@bash tools/ci/format.sh apply

# clang-tidy with the checks of .clang-tidy over every file the build
# compiles; needs the build configured, not built.
tidy: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@bash tools/ci/tidy.sh $(BUILD) $(JOBS)

# The Release build of everything (program, tests, benchmarks), built and
# not run: the optimiser's warnings differ from the test build's, and this
# is the tree make bench measures in.
release: deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTOVIK_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS) >/dev/null

# Every benchmark in a Release build beside its baseline, the results in
# build/bench.json and the table of ratios; then the real screen side by
# side with the SDL2 reference program (bench/x11_compare.sh), and the
# saver's start to first frame and key to exit (bench/x11_measure.sh); then
# the same beside a bare wl_shm client under sway (bench/wayland_compare.sh).
bench: deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTOVIK_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS) --target tovik_bench tovik tovik-observed tovik-sdl-reference \
	    tovik-wayland-reference >/dev/null
	@mkdir -p $(BUILD)
	build-bench/tovik_bench --benchmark_min_time=0.2 --benchmark_out=$(BUILD)/bench.json \
	    --benchmark_out_format=json
	@bash bench/ratios.sh $(BUILD)/bench.json
	@bash bench/x11_compare.sh build-bench 2 8
	@bash bench/x11_measure.sh build-bench 11 10
	@bash bench/wayland_compare.sh build-bench 3 10

record: build
	$(BUILD)/tovik-record --home $(BUILD) --passes 600 --png-every 100 --out $(BUILD)/record

# The animated picture at the top of the README: the bundled demo (the star,
# the ghost, then the coin coming in) on a small screen, a picture every
# third pass.
readme-gif: build
	$(BUILD)/tovik-record --home $(BUILD) --screen 640x360 --seed 10 --passes 800 \
		--gif docs/demo.gif --every 3

# The Win32 screen saver, built with mingw-w64: build-win/ holds tovik.scr,
# tovik.ini, TOVIK\ and their zip tovik-win64.zip (x86_64); build-win/win32/
# the same for i686, zipped as build-win/tovik-win32.zip. The build trees
# are in build-win/cmake/.
WIN := build-win
.PHONY: windows
windows: deps
	@bash platform/win32/package.sh x86_64 $(WIN) tovik-win64 tovik-setup-win64 $(JOBS)
	@bash platform/win32/package.sh i686 $(WIN)/win32 tovik-win32 tovik-setup-win32 $(JOBS)

clean:
	rm -rf $(BUILD) build-sanitize build-hardened build-fuzz build-bench $(WIN)
