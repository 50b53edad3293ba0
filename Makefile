# The two commands: `make run` and `make test`. Everything else is CMake presets.
# `make run` plays the release build (optimised, with debug information); `make test` and the
# other targets use the development build unless PRESET says otherwise.
PRESET ?= dev
ARGS ?=
BUILD_DIR = build/$(PRESET)

run: PRESET = release

.PHONY: run test deps configure build bench install clean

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

# PREFIX=/usr/local by default; DESTDIR works as usual.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build
