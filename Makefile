# Front door: every target installs missing Debian packages first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
WIN_BUILD  ?= build-windows
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=

NOGUI_BUILD ?= build-nogui

.PHONY: all setup configure build run check check-asan check-nogui bench fuzz-build fuzz fuzz-smoke install deb \
        check-deb check-fresh clean setup-windows windows windows-zip check-windows bench-windows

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

# Builds and runs every test; ctest prints the summary. The tests draw with
# their own font set (tests/support/test_fonts.conf.in), not the machine's.
check: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# `make check` from a fresh clone of the committed HEAD inside a minimal Debian 12
# (debootstrap --variant=minbase, git and make added, kept between runs), so a
# missing step in scripts/setup-deps.sh shows; prints the time it took. Root only.
check-fresh:
	bash scripts/check-fresh.sh

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
check-asan: setup
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQH_SANITIZE=ON -DQH_BUILD_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# Everything that needs no Qt, built and tested without it. (CI proves the same
# with fuzz-smoke's build, which has no Qt, and the Windows build: see .ci/run.)
check-nogui: setup
	cmake -S . -B $(NOGUI_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQH_BUILD_GUI=OFF -DQH_BUILD_BENCH=OFF
	cmake --build $(NOGUI_BUILD) -j $(JOBS)
	cd $(NOGUI_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: setup
	cmake -S . -B $(BUILD)-release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)-release -j $(JOBS)
	@set -e; for b in $(BUILD)-release/bench/*/bench_*; do \
	  if [ -f "$$b" ] && [ -x "$$b" ]; then echo "== $$b"; "$$b"; fi; done

fuzz-build: setup
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQH_FUZZ=ON -DQH_BUILD_GUI=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# A bounded campaign: FUZZ_SECONDS per target.
fuzz: fuzz-build
	bash fuzz/run-all.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Replays the saved corpora once: what CI runs.
fuzz-smoke: fuzz-build
	bash fuzz/run-all.sh $(FUZZ_BUILD) 0

setup-windows:
	@bash scripts/setup-deps.sh windows

# quillhaven-cli.exe and the window program quillhaven.exe for 64-bit Windows,
# each standing alone: $(WIN_BUILD)/cli/quillhaven-cli.exe, $(WIN_BUILD)/app/quillhaven.exe
windows: setup-windows
	cmake -S . -B $(WIN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake
	cmake --build $(WIN_BUILD) -j $(JOBS) --target quillhaven-cli quillhaven

# The release archive: $(WIN_BUILD)/quillhaven-<version>-win64.zip (both programs,
# the README in Chinese and English, the licences).
windows-zip: windows
	bash scripts/windows-zip.sh $(WIN_BUILD)

# quillhaven.exe's figures under wine in one run, beside the Linux window's start
# (bench/wine/bench_wine.sh): start to a painted window, hex-view opens of 1 GiB
# and 5 GiB against 1 MiB, the working set after the 5 GiB open.
bench-windows: windows configure
	cmake --build $(WIN_BUILD) -j $(JOBS) --target window_bench_wine
	cmake --build $(BUILD) -j $(JOBS) --target make_cross_fixtures
	cmake -S . -B $(BUILD)-release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)-release -j $(JOBS) --target bench_startup
	bash bench/wine/bench_wine.sh $(WIN_BUILD) $(BUILD) $(BUILD)-release/bench/window/bench_startup

# The tests of everything that builds for Windows under wine, with no display,
# then the same files through the Linux and the Windows program
# (tests/cross/compare.sh; the Linux one from $(BUILD), which needs no Qt for it), then quillhaven.exe driven on a private X display
# (tests/wine_drive/drive.sh, screenshots in $(WIN_BUILD)/wine-drive). Each
# test program starts once, its cases inside it;
# those with read-only cases run as a user who is not root when root runs this
# (scripts/wine-run-unprivileged.sh). One wine server per user serves the whole
# run; wine's own services start before ctest, so they hold none of its pipes
# open. Under load wine now and then fails to start a program at all (no
# output, exit in a hundredth of a second); a failed test is run once more, the
# same tests run natively without that.
check-windows: windows configure
	cmake --build $(WIN_BUILD) -j $(JOBS)
	cmake --build $(BUILD) -j $(JOBS) --target quillhaven-cli make_cross_fixtures
	@export QH_WINEPREFIX=$(CURDIR)/$(WIN_BUILD)/wineprefix; set -e; \
	  trap 'WINEPREFIX=$$QH_WINEPREFIX wineserver -k 2>/dev/null || true; \
	        scripts/wine-run-unprivileged.sh --wineserver -k 2>/dev/null || true' EXIT; \
	  scripts/wine-run.sh cmd /c exit 0 </dev/null >/dev/null 2>&1; \
	  scripts/wine-run-unprivileged.sh cmd /c exit 0 </dev/null >/dev/null 2>&1; \
	  WINEPREFIX=$$QH_WINEPREFIX wineserver -w; WINEPREFIX=$$QH_WINEPREFIX wineserver -p; \
	  scripts/wine-run-unprivileged.sh --wineserver -w; scripts/wine-run-unprivileged.sh --wineserver -p; \
	  scripts/wine-run.sh cmd /c exit 0 </dev/null >/dev/null 2>&1; \
	  scripts/wine-run-unprivileged.sh cmd /c exit 0 </dev/null >/dev/null 2>&1; \
	  (cd $(WIN_BUILD) && ctest --output-on-failure --repeat until-pass:2 -j $(JOBS)); \
	  bash tests/cross/compare.sh $(BUILD)/cli/quillhaven-cli $(WIN_BUILD)/cli/quillhaven-cli.exe \
	    $(BUILD)/tests/cross/make_cross_fixtures; \
	  bash tests/wine_drive/drive.sh $(WIN_BUILD) $(BUILD)/cli/quillhaven-cli $(WIN_BUILD)/wine-drive
	$(MAKE) --no-print-directory check-windows-installer

.PHONY: windows-installer check-windows-installer

# The Windows installer: $(WIN_BUILD)/quillhaven-<version>-setup.exe (NSIS,
# desktop/windows/installer.nsi) with what windows-zip carries.
windows-installer: windows
	bash scripts/windows-installer.sh $(WIN_BUILD)

# The installer under wine in a fresh wine folder: install, the file type and a
# double-click, upgrade, uninstall (tests/wine_installer/installer_test.sh,
# first pages in $(WIN_BUILD)/wine-installer). Prints the time it took.
check-windows-installer: windows-installer
	cmake --build $(WIN_BUILD) -j $(JOBS) --target installer_probe
	bash tests/wine_installer/installer_test.sh $(WIN_BUILD) $(WIN_BUILD)/wine-installer

install: build
	cmake --install $(BUILD)

# The Debian package under /usr: $(BUILD)/quillhaven_<version>_<arch>.deb. Made
# from the build that make check tests (-O2, as Debian builds its own packages;
# CPack strips the debug information), so CI compiles the programs once.
deb: configure
	cmake --build $(BUILD) -j $(JOBS) --target quillhaven quillhaven-cli qh_package_docs
	cd $(BUILD) && cpack -G DEB

# Installs the package, starts both programs from the installed paths, removes it (root).
check-deb: deb
	bash scripts/check-deb.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD)-release $(ASAN_BUILD) $(FUZZ_BUILD) $(NOGUI_BUILD) $(WIN_BUILD)
