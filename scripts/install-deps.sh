#!/usr/bin/env bash
# Installs every Debian package Longshot needs to build, run and test.
# Skips what is installed; refreshes the package lists only when something is missing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config clang-format
  # window, input, rendering (offscreen through EGL + Mesa)
  libsdl2-dev libepoxy-dev libegl-dev libgl1-mesa-dri libglm-dev
  # physics and navigation
  libbullet-dev librecast-dev
  # text and images
  libfreetype-dev libharfbuzz-dev libfontconfig-dev libicu-dev libstb-dev
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk
  # video
  libavformat-dev libavcodec-dev libswscale-dev
  # data, storage, network
  nlohmann-json3-dev libssl-dev libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev
  # command line and log
  libcli11-dev libspdlog-dev
  # tests and benchmarks; sqlite3 and openssl are the real clients the tests check against; the
  # ffmpeg command makes the video fixtures; valgrind counts the render benchmark's instructions
  libgtest-dev libgmock-dev libbenchmark-dev sqlite3 openssl ffmpeg valgrind
  # the install test's validators of the launcher entry and the software-centre metadata
  desktop-file-utils appstream
  # the fuzz build: clang with libFuzzer and the sanitizers' runtimes
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: every package is installed"
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps: not root and no sudo; install these by hand: ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get update -q; then
  echo "install-deps: apt-get update failed" >&2
  exit 1
fi
if ! "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; then
  echo "install-deps: could not install: ${missing[*]}" >&2
  exit 1
fi
