# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD ?= build
ASAN_BUILD ?= build-asan

.PHONY: run test build deps bench fuzz clean web

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/vertolan $(ARGS)

# The whole suite twice: an optimised build, then under AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the run.
test: deps
	scripts/run-tests.sh

# The browser page: a folder of static files, build-web/page/.
web: deps
	scripts/build-web.sh

bench: build
	scripts/run-bench.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz build-web
