# Two commands do everything on a fresh Debian 12 machine (as root):
#   make run   set up, build and start the application
#   make test  set up, build and run every test
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test setup build bench fuzz clean

setup:
	@bash scripts/setup.sh

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: setup $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/quorvel $(ARGS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD_DIR)/bench/quorvel_bench

# Fuzzes the statement parsers with clang's libFuzzer for FUZZ_SECONDS (clang builds it apart).
FUZZ_SECONDS ?= 300
fuzz: setup
	cmake -S bench/fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-fuzz -j $(JOBS)
	mkdir -p build-fuzz/corpus
	./build-fuzz/statement_parsers_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 -close_fd_mask=2 \
		build-fuzz/corpus bench/fuzz/seeds

clean:
	rm -rf $(BUILD_DIR)
