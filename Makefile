# Two entry points: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
RELEASE := build/release
DEBUG := build/debug

.PHONY: play test deps build-release build-debug bench fuzz clean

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

clean:
	rm -rf build
