# The two commands of the README: `make run` and `make test`. Both install what is missing,
# configure with CMake and build; CI=true selects the warnings-as-errors preset.
PRESET ?= $(if $(filter true,$(CI)),ci,default)
BUILD_DIR := build/$(PRESET)
SANITIZED_DIR := build/asan
SANITIZED_PRESET := $(if $(filter true,$(CI)),ci-asan,asan)
JOBS ?= $(shell nproc)
# The window tests mostly wait on servers and clocks, so the test phase runs three tests a core
# (on two cores, 6 took 350 s against 4's 366-394 s); at most 16, since each window test holds a
# whole app and its X server.
TEST_JOBS ?= $(shell n=$$(( 3 * $$(nproc) )); echo $$(( n < 16 ? n : 16 )))

.PHONY: all deps configure build run install links test bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/Corvane/corvane

# Installs the app, the MCP bridge, and the desktop entry that makes Corvane the handler of
# mailto: and corvane: links with the session bus's service file that starts it (PREFIX defaults
# to /usr/local).
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)
	@-update-desktop-database $(PREFIX)/share/applications 2>/dev/null || true

# Makes this build tree's program the handler of mailto: and corvane: links for the current user;
# the session bus starts it by its service file.
links: build
	@mkdir -p $${XDG_DATA_HOME:-$$HOME/.local/share}/applications $${XDG_DATA_HOME:-$$HOME/.local/share}/dbus-1/services
	@cp $(BUILD_DIR)/Corvane/app.tandrel.corvane.desktop $${XDG_DATA_HOME:-$$HOME/.local/share}/applications/
	@cp $(BUILD_DIR)/Corvane/app.tandrel.corvane.service $${XDG_DATA_HOME:-$$HOME/.local/share}/dbus-1/services/
	@xdg-mime default app.tandrel.corvane.desktop x-scheme-handler/mailto x-scheme-handler/corvane

# A test that fails is run once more before it counts: the window tests drive whole apps and web
# engines, and a loaded machine can outlast one of their waits. A test that fails twice fails.
CTEST_RUN = ctest --output-on-failure --repeat until-pass:2 $(CTEST_ARGS)
ifeq ($(PRESET),asan)
test: build
	@$(CTEST_RUN) --test-dir $(BUILD_DIR) -j $(TEST_JOBS)
else
# Then the library's tests and the app's model tests that need no server, desktop session or X
# server run again under ASan and UBSan, so that a memory fault, undefined behaviour or a leak,
# which the optimised build passes over, fails the run too. Their build (the asan preset's build
# of those programs and what they link, not of the app's program or its window tests) runs beside
# the build and the suite at the lowest priority, on what they leave idle (the suite mostly
# waits); ninja stops it, compilers and all, when the run ends early. Those programs are therefore
# left out of this build and its test list.
test: deps
	@set -e; log=build/sanitized-build.log; \
	cmake --preset $(PRESET) -DCORVANE_SERVERLESS_TESTS_SANITIZED_ONLY=ON >/dev/null; \
	cmake --preset $(SANITIZED_PRESET) >/dev/null; \
	nice -n 19 ninja -C $(SANITIZED_DIR) -j $(JOBS) library_tests app_model_tests >$$log 2>&1 & sanitized=$$!; \
	trap 'kill $$sanitized 2>/dev/null || true' EXIT; \
	cmake --build $(BUILD_DIR) -j $(JOBS); \
	$(CTEST_RUN) --test-dir $(BUILD_DIR) -j $(TEST_JOBS); \
	wait $$sanitized || { status=$$?; cat $$log; exit $$status; }; \
	$(CTEST_RUN) --test-dir $(SANITIZED_DIR) -L '^(library|app_model)$$' -j $(JOBS)
endif

# Benchmarks are outside the default build: this builds and runs them all.
bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target benches
	@set -e; for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	@rm -rf build
