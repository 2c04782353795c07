# Entry point: `make run` and `make test` are all a user needs on a fresh machine.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Every Debian package the build, the tests and the programs need.
PACKAGES := \
	build-essential cmake ninja-build ccache pkg-config \
	libgtest-dev libgmock-dev \
	qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools \
	qtdeclarative5-dev qtquickcontrols2-5-dev \
	qml-module-qtquick2 qml-module-qtquick-window2 qml-module-qtquick-layouts \
	qml-module-qtquick-controls2 qml-module-qtquick-dialogs qml-module-qt-labs-platform libqt5svg5 libqt5svg5-dev \
	qt5-image-formats-plugins qttranslations5-l10n breeze-icon-theme fonts-materialdesignicons-webfont \
	libopencv-dev libopencv-contrib-dev \
	libjpeg62-turbo-dev libtiff-dev zlib1g-dev libzip-dev libcurl4-openssl-dev libssl-dev \
	nlohmann-json3-dev libpugixml-dev libftdi1-dev libgphoto2-dev \
	ffmpeg fonts-liberation fonts-dejavu-core xvfb xauth imagemagick \
	libjs-jquery libjs-jquery-ui
# Peers and tools for the benchmarks only.
BENCH_PACKAGES := libbenchmark-dev hugin-tools enfuse imagemagick time python3-skimage libjpeg-turbo-progs
# The fuzz targets need clang's libFuzzer.
FUZZ_PACKAGES := clang libclang-rt-14-dev

define apt_install
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update -qq && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

.PHONY: all deps bench-deps fuzz-deps configure build run standin test screenshots bench fuzz clean

all: build

deps:
	$(call apt_install,$(PACKAGES))

bench-deps: deps
	$(call apt_install,$(BENCH_PACKAGES))

fuzz-deps: deps
	$(call apt_install,$(FUZZ_PACKAGES))

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: $(BUILD_DIR)/build.ninja

build: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Starts the capture program on the simulated camera and turntable.
run: build
	KAVENDA_SIMULATE=1 $(BUILD_DIR)/bin/Kavenda

# A camera body on this machine's network for walking the program against (the tests' PTP/IP
# stand-in): `make standin` (MAKER=canon or nikon, PORT=15740), then in another terminal
# `KAVENDA_PTPIP_CAMERAS=127.0.0.1:15740 make run` with that maker chosen in the program.
MAKER ?= canon
PORT ?= 15740
standin: build
	$(BUILD_DIR)/tests/ptpip_standin $(MAKER) $(PORT)

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Pictures of every window, headless, into $(BUILD_DIR)/screenshots/.
screenshots: build
	tools/screenshots/take_screenshots.sh $(BUILD_DIR) $(BUILD_DIR)/screenshots

# Builds the benchmarks and runs them; each prints its tables (our figure, the peer's, the ratio).
# BENCH_ARGS=--quick runs the small scenes only.
bench: bench-deps
	cmake -S . -B $(BUILD_DIR)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAVENDA_BENCH=ON
	cmake --build $(BUILD_DIR)-bench -j $(JOBS)
	$(BUILD_DIR)-bench/bin/background_removal_bench $(BENCH_ARGS)
	$(BUILD_DIR)-bench/bench/focus_stack_bench $(BENCH_ARGS)
	$(BUILD_DIR)-bench/bench/capture_queue_bench $(BENCH_ARGS)
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)-bench/bench/picture_browser_bench $(BENCH_ARGS)
	$(BUILD_DIR)-bench/bench/picture_opening_bench $(BENCH_ARGS)

fuzz: fuzz-deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_DIR)-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVENDA_FUZZ=ON
	cmake --build $(BUILD_DIR)-fuzz -j $(JOBS) --target kv_fuzz

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-bench $(BUILD_DIR)-fuzz
