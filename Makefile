# Front door: every target installs missing Debian packages first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
DEB_BUILD  ?= build-deb
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all setup configure build run check check-asan bench fuzz-build fuzz fuzz-smoke install deb check-deb clean

all: build

setup:
	@bash scripts/setup-deps.sh

configure: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Builds and starts the editor.
run: build
	$(BUILD)/app/quillhaven

# Builds and runs every test; ctest prints the summary.
check: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
check-asan: setup
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQH_SANITIZE=ON -DQH_BUILD_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

bench: setup
	cmake -S . -B $(BUILD)-release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)-release -j $(JOBS)
	@set -e; for b in $(BUILD)-release/bench/*/bench_*; do \
	  if [ -x "$$b" ]; then echo "== $$b"; "$$b"; fi; done

fuzz-build: setup
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQH_FUZZ=ON -DQH_BUILD_GUI=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# A bounded campaign: FUZZ_SECONDS per target.
fuzz: fuzz-build
	bash fuzz/run-all.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Replays the saved corpora once: what CI runs.
fuzz-smoke: fuzz-build
	bash fuzz/run-all.sh $(FUZZ_BUILD) 0

install: build
	cmake --install $(BUILD)

# The Debian package, built in Release under /usr: $(DEB_BUILD)/quillhaven_<version>_<arch>.deb.
deb: setup
	cmake -S . -B $(DEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DQH_BUILD_BENCH=OFF
	cmake --build $(DEB_BUILD) -j $(JOBS) --target quillhaven quillhaven-cli
	cd $(DEB_BUILD) && cpack -G DEB

# Installs the package, starts both programs from the installed paths, removes it (root).
check-deb: deb
	bash scripts/check-deb.sh $(DEB_BUILD)

clean:
	rm -rf $(BUILD) $(BUILD)-release $(ASAN_BUILD) $(FUZZ_BUILD) $(DEB_BUILD)
