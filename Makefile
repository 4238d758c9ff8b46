# Two commands for a new user: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
EXAMPLE ?= examples/resonant_transformer.in

PREFIX ?= /usr/local

.PHONY: all configure build program python web run test install sanitize thread-sanitize scalar-field no-eigen pictures bench fuzz fuzz-coverage clean

all: build

configure:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release

# Everything: the program, the unit tests and the benchmarks (those whose
# libraries are installed).
build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The program alone: a C++ compiler and CMake are all it needs.
program: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target ulvo

# The Python module (build/python/ulvo*.so; needs pybind11-dev and
# python3-dev). `make build` builds it too whenever pybind11 is found.
python: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target python

# The page: ulvo in the browser, one file (build/web/ulvo.html) to open
# from disk or put on any web server. Needs emscripten.
web: configure
	@command -v emcmake >/dev/null 2>&1 || { echo "make web needs emscripten (Debian: apt-get install emscripten)"; exit 1; }
	cmake --build $(BUILD_DIR) -j $(JOBS) --target web
	@echo "The page: $(BUILD_DIR)/web/ulvo.html"

run: program
	@if [ -f $(EXAMPLE) ]; then ./$(BUILD_DIR)/ulvo < $(EXAMPLE); else ./$(BUILD_DIR)/ulvo -h; fi

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The program, its manual page, the README and the examples under PREFIX
# (DESTDIR, when set, is put in front of it, as packagers expect), and the
# Python module, when it is built, in PREFIX's Python site directory.
install: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target installable
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The whole test suite again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer: any overrun, use after free, leak, signed
# overflow or out-of-range conversion fails it.
sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DULVO_SANITIZE=ON -DULVO_BENCH=OFF -DULVO_WEB=OFF
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)

# The unit tests and the golden cases (at every thread count they are run
# with) under ThreadSanitizer: any data race between the run's worker
# threads fails them.
thread-sanitize:
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DULVO_SANITIZE_THREAD=ON -DULVO_BENCH=OFF -DULVO_WEB=OFF
	cmake --build build-tsan -j $(JOBS)
	cd build-tsan && ctest --output-on-failure -j $(JOBS) -R '^[A-Za-z]+[.]|^golden_cases'

# The whole test suite again with the field sum's scalar path alone, as on
# a machine without SSE2: its grids must match those of the other paths.
scalar-field:
	cmake -S . -B build-scalar -DCMAKE_BUILD_TYPE=Release -DULVO_SCALAR_FIELD=ON -DULVO_BENCH=OFF -DULVO_WEB=OFF
	cmake --build build-scalar -j $(JOBS)
	cd build-scalar && ctest --output-on-failure -j $(JOBS)

# The whole test suite again in a build without Eigen 3, as where it is not
# installed: no eddy-current or self-resonance solve; their tests, and the
# cases and examples that need them (NAME.needs), report themselves skipped.
no-eigen:
	cmake -S . -B build-noeigen -DCMAKE_BUILD_TYPE=Release -DULVO_EIGEN=OFF -DULVO_BENCH=OFF -DULVO_WEB=OFF
	cmake --build build-noeigen -j $(JOBS)
	cd build-noeigen && ctest --output-on-failure -j $(JOBS)

# The README's pictures: each example drawn with -svg, made into a PNG by
# rsvg-convert (Debian librsvg2-bin) under docs/.
PICTURES = field_plot:field_map spiral_field:spiral_field gap_sweep:sweep_chart \
           coupling_optimisation:optimisation_chart turn_profile:profile_chart
pictures: program
	@mkdir -p docs
	@for picture in $(PICTURES); do \
	  example=$${picture%%:*}; name=$${picture#*:}; \
	  ./$(BUILD_DIR)/ulvo -svg < examples/$$example.in > docs/$$name.svg && \
	  rsvg-convert docs/$$name.svg -o docs/$$name.png && rm docs/$$name.svg && \
	  echo "docs/$$name.png from examples/$$example.in" || exit 1; \
	done

# FUZZ_SECONDS of libFuzzer on whole runs in FUZZ_WORKERS processes, then
# the line coverage of its corpus per src/ folder (needs clang,
# libclang-rt-14-dev and llvm); fuzz-coverage replays the corpus alone.
FUZZ_SECONDS ?= 60
FUZZ_WORKERS ?= 4
fuzz:
	@mkdir -p build-fuzz
	{ fuzz/run.sh $(FUZZ_SECONDS) $(FUZZ_WORKERS); echo $$? > build-fuzz/fuzz.status; } 2>&1 | \
	  tee build-fuzz/fuzz.log | grep --line-buffered -v '^ *NEW_FUNC'
	@grep '^#[0-9]' build-fuzz/fuzz.log | tail -1 | sed 's/^#\([0-9]*\).*/\1 inputs run/'
	@echo "$$(ls build-fuzz/findings | wc -l) findings in build-fuzz/findings"
	fuzz/coverage.sh
	@exit $$(cat build-fuzz/fuzz.status)

fuzz-coverage:
	fuzz/coverage.sh

# Every benchmark: the engine against the reference in one process, then
# whole runs of every bench/inputs/*.in with their kernel calls (a second,
# counting build in build-count). PREVIOUS=path/to/an/older/ulvo adds its
# times, the ratio and a check that both write the same bytes, and
# PREVIOUS_COUNTER its kernel calls (see bench/README.md).
bench: build
	cmake -S . -B build-count -DCMAKE_BUILD_TYPE=Release -DULVO_COUNT_KERNEL_CALLS=ON -DULVO_BENCH=OFF -DULVO_WEB=OFF
	cmake --build build-count -j $(JOBS) --target ulvo
	./$(BUILD_DIR)/bench/ulvo_bench
	COUNTER=build-count/ulvo bench/run_inputs.sh ./$(BUILD_DIR)/ulvo $(PREVIOUS)

clean:
	rm -rf $(BUILD_DIR) build-sanitize build-tsan build-scalar build-noeigen build-fuzz build-count
