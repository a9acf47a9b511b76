# The two commands of the README: `make play` and `make test`; `make install PREFIX=...` too.
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build play test install bench clean playthrough soak crash-test docs-pictures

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
# and the progress plot $(BUILD)/progress.png (SEED=N for another game, PLOT=docs/progress.png for
# the picture in docs/).
SEED ?= 1
PLOT ?= $(BUILD)/progress.png
playthrough: build
	@bash scripts/install-deps.sh python3-matplotlib
	./$(BUILD)/tools/timberfarm-player --goal ending --seed $(SEED) --log $(BUILD)/playthrough.jsonl
	/usr/bin/python3 tools/progress_plot.py $(BUILD)/playthrough.jsonl $(PLOT)

# Every picture in docs/ drawn again from the current game with SDL's offscreen driver: the
# picture tests write theirs to $(PICTURES), the player keeps its journey there, the game shoots
# the demo and a run, and the names docs/ shows are copied over; then the progress plot.
PICTURES ?= $(BUILD)/pictures
DOCS_TESTS = FlowScreens|SettingsScreens|ScreensInLanguages|LanguagePictures|DialoguePictures|HubPictures|SkillTreePicture|ExtrasPicture
DOCS_PICTURES = main_menu loading_gathering loading_skills escape_panel settings first_start_resolution \
	escape_panel_ru settings_de skill_tree_ja loading_gathering_ru menu_flags_open hub_ko run_end_de \
	dialogue_opening dialogue_name dialogue_choices dialogue_tour dialogue_ja hub_day2 \
	hub_island_locked hub_island_offer hub_farm_upgrades hub_farm_upgrades_ru hub_axe_upgrades hub_axe_upgrades_ja \
	gathering_extras gathering_clover journey_opening journey_skill_tree journey_late_run journey_island5_farm \
	journey_closing demo gathering_run gathering_run_1080p
docs-pictures: build
	rm -rf $(PICTURES) $(BUILD)/shots && mkdir -p $(PICTURES)
	cd $(BUILD) && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TF_WRITE_DOCS=1 \
		TF_SCREENSHOT_DIR=$(abspath $(PICTURES)) TF_STORY_PICTURES=$(abspath $(PICTURES)) TF_PICTURES=$(abspath $(PICTURES)) \
		ctest -j 4 --timeout 600 --output-on-failure -R '(^|/)($(DOCS_TESTS))\.'
	cp $(BUILD)/shots/gathering_extras.png $(BUILD)/shots/gathering_clover.png $(PICTURES)/
	SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./$(BUILD)/tools/timberfarm-player --goal ending --seed $(SEED) \
		--shots $(PICTURES) --log $(BUILD)/playthrough.jsonl
	for shot in "Demo 1920x1080 demo" "Level1 1280x720 gathering_run" "Level1 1920x1080 gathering_run_1080p"; do \
		set -- $$shot; rm -rf $(BUILD)/pictures-save; \
		SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./$(BUILD)/timberfarm --data-dir $(BUILD)/pictures-save \
			--scene $$1 --size $$2 --frames 420 --screenshot $(PICTURES)/$$3.png || exit 1; \
	done
	for name in $(DOCS_PICTURES); do cp $(PICTURES)/$$name.png docs/ || exit 1; done
	@bash scripts/install-deps.sh python3-matplotlib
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
