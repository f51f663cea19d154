# The two set-up commands of the README.
.PHONY: run test deps install

ARGS ?=
PREFIX ?= $(HOME)/.local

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
	# A test that fails is run up to twice more: the leak checker's own tracer can crash at exit
	# ("Tracer caught signal 11") after a test that passed, most often after many offscreen frames;
	# a real failure fails every time.
	ctest --preset asan --repeat until-pass:3
	# A short fuzzing run of every fuzz target (clang, only the libraries they need).
	cmake --preset fuzz
	cmake --build --preset fuzz
	ctest --preset fuzz

install: deps
	cmake --preset release
	cmake --build --preset release --target longshot
	cmake --install build/release --prefix $(PREFIX)
