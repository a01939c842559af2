# Parvex: `make run` installs what is missing, builds and starts the program;
# `make test` installs, builds with the sanitizers and runs every test.

JOBS   ?= $(shell nproc)
FILES  ?=
# How long each fuzz target runs (CI gives each a few seconds).
FUZZ_SECONDS ?= 180
CMAKE_COMMON = -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

.PHONY: run build test bench fuzz deps clean

deps:
	@bash scripts/install-deps

build: deps
	@cmake -S . -B build $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build -j $(JOBS) --target parvex

run: build
	./build/parvex $(FILES)

test: deps
	@cmake -S . -B build-test $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DPARVEX_SANITIZE=ON >/dev/null
	@cmake --build build-test -j $(JOBS)
	@cd build-test && ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B build-bench $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DPARVEX_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS) --target parvex_bench
	QT_QPA_PLATFORM=offscreen ./build-bench/bench/parvex_bench

# The fuzz targets (clang, libFuzzer) and only the layers they link; each
# then runs for FUZZ_SECONDS on its seeds and the corpus it grew before.
fuzz: deps
	@CXX=clang++ cmake -S . -B build-fuzz $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARVEX_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzzers
	@for f in build-fuzz/fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; n=$$(basename $$f); \
	  mkdir -p build-fuzz/corpus/$$n; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 build-fuzz/corpus/$$n fuzz/seeds/$${n#fuzz_} || exit 1; \
	done

clean:
	rm -rf build build-test build-bench build-fuzz
