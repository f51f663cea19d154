# The two set-up commands of the README.
.PHONY: run test deps

ARGS ?=

deps:
	bash scripts/install-deps.sh

run: deps
	cmake --preset release
	cmake --build --preset release --target longshot
	./build/release/src/app/longshot $(ARGS)

test: deps
	cmake --preset release
	cmake --build --preset release
	ctest --preset release
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan
