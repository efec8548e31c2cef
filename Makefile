# make run: install what is missing, build, start the stand-in web service and the app.
# make test: install what is missing, build with sanitizers, run every test.
# make pictures: draw the bundled pictures of resources/images/, the demo photo library of resources/demo/photos/ and the bar-code cards of resources/demo/barcodes/ again.
JOBS ?= $(shell nproc)
BUILD ?= build
BUILD_TEST ?= build-test

.PHONY: deps build run test bench format pictures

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

bench: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRV_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)
	for program in $(BUILD)/bench/*_bench; do $$program; done

pictures: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRV_TESTS=OFF && cmake --build $(BUILD) -j $(JOBS) --target brv-make-pictures brv-make-barcodes && $(BUILD)/tools/pictures/brv-make-pictures resources/images resources/demo/photos && $(BUILD)/tools/pictures/brv-make-barcodes resources/demo/products.json resources/demo/barcodes

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
