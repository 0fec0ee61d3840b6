# Two entry points: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
RELEASE := build/release
DEBUG := build/debug

.PHONY: play test deps build-release build-debug bench fuzz format-scenes clean

play: deps build-release
	@tools/play.sh $(RELEASE)/teeter

test: deps build-debug
	cd $(DEBUG) && ctest --output-on-failure -j $(JOBS)

deps:
	@tools/install-deps.sh

build-release:
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DTEETER_TESTS=OFF
	cmake --build $(RELEASE) -j $(JOBS)

build-debug:
	cmake -S . -B $(DEBUG) -DCMAKE_BUILD_TYPE=Debug -DTEETER_SANITIZE=ON -DTEETER_BENCH=OFF
	cmake --build $(DEBUG) -j $(JOBS)

bench: deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DTEETER_TESTS=OFF
	cmake --build $(RELEASE) -j $(JOBS)
	@for b in $(RELEASE)/bench_*; do echo "== $$b"; $$b; done

# Fuzzes the table readers for FUZZ_SECONDS (default 60), starting from the built tables and
# the kept regression inputs. Crashing inputs land in build/fuzz/crashes/: copy each one to
# tests/fuzz_regressions/ so the tests replay it.
fuzz: FUZZ_DIR := build/fuzz
fuzz: FUZZ_SECONDS ?= 60
fuzz: deps
	@fuzz/install-deps.sh
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DTEETER_TESTS=OFF
	cmake --build $(RELEASE) --target tables -j $(JOBS)
	mkdir -p $(FUZZ_DIR)/corpus $(FUZZ_DIR)/crashes
	cp $(RELEASE)/assets/Tables/*.bytes tests/fuzz_regressions/* $(FUZZ_DIR)/corpus/
	clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
	  -Isrc -DTEETER_ASSET_DIR='"$(CURDIR)/$(RELEASE)/assets"' -DTEETER_RESOURCE_DIR='"$(CURDIR)/resources"' \
	  fuzz/table_reader_fuzz.cpp src/foundation/tables.cpp src/foundation/table_bytes.cpp \
	  src/platform/log.cpp src/platform/resources.cpp -o $(FUZZ_DIR)/table_reader_fuzz
	$(FUZZ_DIR)/table_reader_fuzz -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 \
	  -artifact_prefix=$(FUZZ_DIR)/crashes/ $(FUZZ_DIR)/corpus

# Writes every scene, template and test fixture in the one scene file form that the tests check.
format-scenes: deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DTEETER_TESTS=OFF
	cmake --build $(RELEASE) --target scenefmt -j $(JOBS)
	$(RELEASE)/scenefmt resources/Scenes resources/Prefabs tests/fixtures

clean:
	rm -rf build
