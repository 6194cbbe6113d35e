# Two commands do everything on a fresh Debian 12 machine (as root):
#   make run   set up, build and start the application
#   make test  set up, build and run every test
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test setup build web bench bench-web fuzz clean package

setup:
	@bash scripts/setup.sh

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: setup $(BUILD_DIR)/build.ninja web
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The web front end: `npm ci` when the lock file changed since the last install (npm rewrites
# node_modules/.package-lock.json at every install), `npm run build` when a source changed.
# Folders count as sources too, so a deleted or renamed file also rebuilds.
WEB_DIR ?= src/web/html/react
WEB_SOURCES := $(shell find $(WEB_DIR)/src 2>/dev/null) \
	$(addprefix $(WEB_DIR)/,index.html vite.config.ts tsconfig.json postcss.config.cjs package.json package-lock.json)

web: $(WEB_DIR)/dist/index.html

$(WEB_DIR)/node_modules/.package-lock.json: $(WEB_DIR)/package-lock.json | setup
	cd $(WEB_DIR) && npm ci --no-progress || { rm -f node_modules/.package-lock.json; exit 1; }
	touch $@

$(WEB_DIR)/dist/index.html: $(WEB_SOURCES) $(WEB_DIR)/node_modules/.package-lock.json | setup
	cd $(WEB_DIR) && npm run --silent build -- --logLevel warn
	touch $@

# The Debian package build/quorvel_<version>_<arch>.deb (install: apt install ./build/quorvel_*.deb).
package: build
	cd $(BUILD_DIR) && cpack

run: build
	./$(BUILD_DIR)/quorvel $(ARGS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Every benchmark program the build made, then the businesses throughput runner (wrk).
bench: build
	@set -e; for b in $$(find $(BUILD_DIR)/bench -maxdepth 1 -type f -executable -name 'quorvel_*bench' | sort); do \
		echo "== $$b"; "$$b"; \
	done
	@echo "== bench/businesses_throughput.sh"
	@bash bench/businesses_throughput.sh $(BUILD_DIR)/quorvel

# First screen of the front end in Debian's chromium: paint time and JavaScript size budgets.
bench-web: build
	QUORVEL_BINARY=$(BUILD_DIR)/quorvel QUORVEL_WEB_DIR=$(WEB_DIR)/dist node bench/web/first_screen.mjs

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
