# The two commands of the README: `make play` and `make test`; `make install PREFIX=...` too.
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build play test install bench clean playthrough soak crash-test

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/timberfarm $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

bench: deps
	cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTF_BENCH=ON -DTF_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD)-bench -j $(JOBS)
	@for b in $(BUILD)-bench/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) $(BUILD)-bench

# The sources follow the repo's .clang-format; CI checks it.
format: deps
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check: deps
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

# The whole game played headless from an empty folder to the closing dialogue, with its figures
# and the progress plot docs/progress.png (SEED=N for another game).
SEED ?= 1
playthrough: build
	@bash scripts/install-deps.sh python3-matplotlib
	./$(BUILD)/tools/timberfarm-player --goal ending --seed $(SEED) --log $(BUILD)/playthrough.jsonl
	/usr/bin/python3 tools/progress_plot.py $(BUILD)/playthrough.jsonl docs/progress.png

# An hour of new games played to the ending, each after the developer panel's reset; memory,
# objects, tweens, routines and open files sampled each game minute, then their trends.
SOAK_MINUTES ?= 60
soak: build
	./$(BUILD)/tools/timberfarm-player --goal ending --games 100000 --minutes $(SOAK_MINUTES) --label-seconds 2 --samples $(BUILD)/soak_samples.jsonl
	python3 tools/soak_report.py $(BUILD)/soak_samples.jsonl

# The real game killed 1,000 times while the headless player plays it; every save must survive.
crash-test: build
	python3 tools/crash_test.py $(BUILD)/timberfarm --player $(BUILD)/tools/timberfarm-player
