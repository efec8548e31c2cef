# make run: install what is missing, build, start the stand-in web service and the app.
# make test: install what is missing, build with sanitizers, run every test.
# make test-release: the tests again, built optimised with clang, without sanitizers.
# make fuzz: build the fuzz targets with clang and run each for FUZZ_SECONDS (FUZZ_JOBS at a time).
# make pictures: draw the bundled pictures of resources/images/, the demo photo library of resources/demo/photos/ and the bar-code cards of resources/demo/barcodes/ again.
JOBS ?= $(shell nproc)
BUILD ?= build
BUILD_TEST ?= build-test
BUILD_RELEASE_TEST ?= build-release-test
BUILD_FUZZ ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= 4

.PHONY: deps build run test test-release fuzz bench format pictures

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRV_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

run: build
	scripts/run.sh $(BUILD)

test: deps
	cmake -S . -B $(BUILD_TEST) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O0" -DBRV_SANITIZE=ON -DBRV_BENCH=OFF
	ln -sf $(BUILD_TEST)/compile_commands.json compile_commands.json
	cmake --build $(BUILD_TEST) -j $(JOBS)
	cd $(BUILD_TEST) && ctest --output-on-failure --timeout 300 -j $(JOBS)

test-release: deps
	cmake -S . -B $(BUILD_RELEASE_TEST) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_BUILD_TYPE=Release -DBRV_BENCH=OFF
	cmake --build $(BUILD_RELEASE_TEST) -j $(JOBS)
	cd $(BUILD_RELEASE_TEST) && ctest --output-on-failure --timeout 300 -j $(JOBS)

fuzz: deps
	cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DBRV_SANITIZE=ON -DBRV_FUZZ=ON \
		-DBRV_TESTS=OFF -DBRV_BENCH=OFF
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_targets
	scripts/fuzz.sh $(BUILD_FUZZ) $(FUZZ_SECONDS) $(FUZZ_JOBS)

bench: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRV_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)
	for program in $(BUILD)/bench/*_bench; do $$program; done

pictures: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRV_TESTS=OFF && cmake --build $(BUILD) -j $(JOBS) --target brv-make-pictures brv-make-barcodes && $(BUILD)/tools/pictures/brv-make-pictures resources/images resources/demo/photos && $(BUILD)/tools/pictures/brv-make-barcodes resources/demo/products.json resources/demo/barcodes

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
