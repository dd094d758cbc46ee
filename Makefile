# The README's commands. Each installs what is missing first (scripts/install-deps.sh).
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build sanitize run test fuzz bench soak dist clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD)/host -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)/host -j$(JOBS)
	cmake -S . -B $(BUILD)/win -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
	cmake --build $(BUILD)/win -j$(JOBS)

# The portable core and its tests built with clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# and the fuzz targets.
sanitize: deps
	cmake -S . -B $(BUILD)/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOR_SANITIZE=ON \
		-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
	cmake --build $(BUILD)/sanitize -j$(JOBS)

run: build
	@scripts/run-demo.sh $(BUILD)

test: build sanitize
	@scripts/run-tests.sh $(BUILD)

# Every fuzz target for FUZZ_SECONDS each (default 5 minutes): `make fuzz FUZZ_SECONDS=60`.
FUZZ_SECONDS ?= 300
fuzz: sanitize
	@scripts/run-fuzz.sh $(BUILD) $(FUZZ_SECONDS)

bench: build
	@scripts/run-bench.sh $(BUILD)

dist: build
	@scripts/make-dist.sh $(BUILD)/win $(BUILD)/dist

# Not part of `make test`: the long runs, the soak among them (SOAK_MINUTES, 30 unless given).
soak: build
	@scripts/run-soak.sh $(BUILD)

clean:
	rm -rf $(BUILD)
