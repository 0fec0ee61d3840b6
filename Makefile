# Two entry points: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
RELEASE := build/release
DEBUG := build/debug
WEB := build/web
# The native build whose generated assets (art, sounds, tables) the browser build preloads.
WEB_ASSETS_FROM ?= $(RELEASE)

PREFIX ?= /usr/local

.PHONY: play test deps build-release build-debug install bench fuzz format-scenes clean web web-serve web-test

play: deps build-release
	@tools/play.sh $(RELEASE)/teeter

test: deps build-debug
	cd $(DEBUG) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) web-test WEB_ASSETS_FROM=$(DEBUG)

deps:
	@tools/install-deps.sh

build-release:
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DTEETER_TESTS=OFF
	cmake --build $(RELEASE) -j $(JOBS)

build-debug:
	cmake -S . -B $(DEBUG) -DCMAKE_BUILD_TYPE=Debug -DTEETER_SANITIZE=ON -DTEETER_BENCH=OFF
	cmake --build $(DEBUG) -j $(JOBS)

# Installs the game under PREFIX (/usr/local): bin/teeter, share/teeter, the desktop entry and
# the icons.
install: deps build-release
	cmake --install $(RELEASE) --prefix $(PREFIX)

bench: deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DTEETER_TESTS=OFF
	cmake --build $(RELEASE) -j $(JOBS)
	@for b in $(RELEASE)/bench_*; do echo "== $$b"; $$b; done

# The browser build: the libraries from Debian's source packages (built once into
# build/web-deps/), then the game as build/web/teeter.html with its .js, .wasm and .data.
web: deps
	@JOBS=$(JOBS) tools/web/build-deps.sh
	@[ -f $(WEB_ASSETS_FROM)/CMakeCache.txt ] || \
	  cmake -S . -B $(WEB_ASSETS_FROM) -DCMAKE_BUILD_TYPE=Release -DTEETER_TESTS=OFF
	cmake --build $(WEB_ASSETS_FROM) --target assets tables -j $(JOBS)
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DTEETER_TESTS=OFF -DTEETER_BENCH=OFF -DTEETER_WEB_ASSETS=$(CURDIR)/$(WEB_ASSETS_FROM)/assets
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB) -j $(JOBS)

# Serves the browser build on 127.0.0.1:8080; `make web-serve LAN=1` on the local network too,
# for a phone; PORT=N picks another port.
web-serve: web
	tools/web/serve.py --dir $(WEB) --port $(or $(PORT),8080) $(if $(LAN),--lan)

# Plays the browser build in headless Chromium (tools/web/smoke_test.py); screenshots, the page's
# log and the measured sizes and times land in build/web-smoke/.
web-test: web
	tools/web/smoke_test.py --dir $(WEB) --out build/web-smoke

# Fuzzes the table readers, the input-script reader and the settings overlay for FUZZ_SECONDS
# each (default 60), each from its seeds and its kept regression inputs. Crashing inputs land
# in build/fuzz/TARGET/crashes/: copy each one to the target's kept inputs so the tests replay
# it (tests/fuzz_regressions/ for the tables, tests/fuzz_regressions_input_script/,
# tests/fuzz_regressions_settings/).
FUZZ_FLAGS := -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -Isrc \
  -DTEETER_ASSET_DIR='"$(CURDIR)/$(RELEASE)/assets"' -DTEETER_RESOURCE_DIR='"$(CURDIR)/resources"'

# $(call fuzz_target,NAME,SEEDS,SOURCES AND LIBRARIES): builds fuzz/NAME_fuzz.cpp and runs it.
define fuzz_target
	mkdir -p $(FUZZ_DIR)/$(1)/corpus $(FUZZ_DIR)/$(1)/crashes
	cp $(2) $(FUZZ_DIR)/$(1)/corpus/
	clang++ $(FUZZ_FLAGS) fuzz/$(1)_fuzz.cpp $(3) -o $(FUZZ_DIR)/$(1)/$(1)_fuzz
	$(FUZZ_DIR)/$(1)/$(1)_fuzz -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 \
	  -artifact_prefix=$(FUZZ_DIR)/$(1)/crashes/ $(FUZZ_DIR)/$(1)/corpus
endef

fuzz: FUZZ_DIR := build/fuzz
fuzz: FUZZ_SECONDS ?= 60
fuzz: deps
	@fuzz/install-deps.sh
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DTEETER_TESTS=OFF
	cmake --build $(RELEASE) --target tables -j $(JOBS)
	$(call fuzz_target,table_reader,$(RELEASE)/assets/Tables/*.bytes tests/fuzz_regressions/*,\
	  src/foundation/tables.cpp src/foundation/table_bytes.cpp src/platform/log.cpp src/platform/resources.cpp)
	$(call fuzz_target,input_script,examples/*.txt tests/fuzz_regressions_input_script/*,src/app/input_script.cpp)
	$(call fuzz_target,settings_overlay,resources/config/settings.json tests/fuzz_regressions_settings/*,\
	  src/platform/settings.cpp src/platform/json_text.cpp src/platform/log.cpp src/platform/resources.cpp \
	  src/platform/preferences_sqlite.cpp src/platform/preferences_memory.cpp -lsqlite3)

# Writes every scene, template and test fixture in the one scene file form that the tests check.
format-scenes: deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DTEETER_TESTS=OFF
	cmake --build $(RELEASE) --target scenefmt -j $(JOBS)
	$(RELEASE)/scenefmt resources/Scenes resources/Prefabs tests/fixtures

clean:
	rm -rf build
