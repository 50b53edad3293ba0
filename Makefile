# The two commands: `make run` and `make test`. Everything else is CMake presets.
# `make run` plays the release build (optimised, with debug information); `make test` and the
# other targets use the development build unless PRESET says otherwise.
PRESET ?= dev
ARGS ?=
BUILD_DIR = build/$(PRESET)

run: PRESET = release

.PHONY: run test deps configure build bench install clean fuzz soak check-arm64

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

# Fuzzing: every loader's target runs FUZZ_SECONDS under libFuzzer (the fuzz preset: clang with
# AddressSanitizer and UBSan), growing a corpus in build/fuzz/corpus/ from the seeds in
# tests/fuzz/corpus/. Crashes are written to build/fuzz/artifacts/; the run fails on any.
FUZZ_SECONDS ?= 600
FUZZ_TARGETS ?= scene template item_database first_person surfaces input_map settings replay route animation audio

fuzz:
	@./scripts/install-deps fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j4
	@mkdir -p build/fuzz/artifacts build/fuzz/logs
	@failed=""; for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$t; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  if HH_SOURCE_DIR=$(CURDIR) build/fuzz/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=30 \
	       -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/$$t- \
	       build/fuzz/corpus/$$t tests/fuzz/corpus/$$t > build/fuzz/logs/$$t.log 2>&1; then \
	    grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units)" build/fuzz/logs/$$t.log | tail -1; \
	  else echo "   fuzz_$$t FAILED: see build/fuzz/logs/$$t.log"; failed="$$failed $$t"; fi; \
	done; \
	if [ -n "$$failed" ]; then echo "fuzz: crashes in$$failed"; exit 1; fi; echo "fuzz: no crash"

# The soak: SOAK_FRAMES frames of random play through the house, ghosts on, in the sanitizer
# build (tests/soak/Soak.cpp says what fails it).
SOAK_FRAMES ?= 30000
SOAK_SEED ?= 1

soak:
	@$(MAKE) --no-print-directory build PRESET=asan
	./build/asan/tests/soak/hh_soak --game build/asan/app/hollowhouse --frames $(SOAK_FRAMES) --seed $(SOAK_SEED)

# The arm64 portability check (not part of make test): the game cross-built for arm64 through
# Debian's multiarch packages (the arm64 preset: cmake/Aarch64Toolchain.cmake, optimised, no
# tests), then the whole-game replays run headless under qemu-aarch64 and checked as ctest -R
# replay checks them on the desktop (docs/android.md, "The arm64 check").
ARM64_JOBS ?= 6

check-arm64:
	@./scripts/install-deps arm64
	@cmake --preset arm64 >/dev/null
	@cmake --build --preset arm64 -j$(ARM64_JOBS)
	ctest --preset arm64

clean:
	rm -rf build
