# The two commands: `make run` and `make test`. Everything else is CMake presets.
PRESET ?= dev
ARGS ?=
BUILD_DIR := build/$(PRESET)

.PHONY: run test deps configure build bench clean

deps:
	@./scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

run: build
	./$(BUILD_DIR)/app/hollowhouse $(ARGS)

test: build
	ctest --preset $(PRESET)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build
