# Developer entry points. Each target installs what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
CLANG_BUILD ?= build-clang
JOBS       ?= $(shell nproc)
ARGS       ?=
FUZZ_TIME  ?= 30

# CI switches: warnings as errors, line tables only for debug information.
WERROR      ?= OFF
LINE_TABLES ?= OFF
CI_FLAGS    = -DQUILL_WERROR=$(WERROR) -DQUILL_LINE_TABLES=$(LINE_TABLES)

CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CI_FLAGS)

.PHONY: all deps configure build run test screens bench test-asan test-clang fuzz lobby clean

all: build

deps:
	@scripts/install-deps --quiet

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/quillmarsh $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 900

# One lobby node on localhost for development, its records in $(BUILD)/lobby.sqlite.
LOBBY_PORT ?= 8080
lobby: configure
	cmake --build $(BUILD) -j $(JOBS) --target quill-lobby
	$(BUILD)/quill-lobby --bind 127.0.0.1 --port $(LOBBY_PORT) --db $(BUILD)/lobby.sqlite $(ARGS)

# Screenshots for people to look at, into $(BUILD)/screens/.
screens: build
	cmake --build $(BUILD) --target screens

bench: build
	scripts/run-benches $(BUILD)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILL_SANITIZE=ON -DQUILL_BENCH=OFF $(CI_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) --timeout 1800

# clang with libc++, the pairing a phone's toolchain has.
test-clang: deps
	CC=clang CXX=clang++ cmake -S . -B $(CLANG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUILL_LIBCXX=ON -DQUILL_BENCH=OFF $(CI_FLAGS)
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 900

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUILL_FUZZ=ON -DQUILL_BENCH=OFF -DQUILL_PACKED_STORE=OFF $(CI_FLAGS) \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_TIME)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(CLANG_BUILD)
