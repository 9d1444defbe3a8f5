#!/usr/bin/env bash
# Installs, with apt-get only, the Debian packages the build, the tests and the game need.
# Idempotent: packages already present are left alone, and the package lists are
# refreshed only when something is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config make
  libsqlcipher-dev sqlcipher
  liblua5.1-0-dev
  libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  fonts-mplus
  libgtest-dev libgmock-dev libbenchmark-dev
  lame          # encodes the synthesized sound effects and music to MP3 at build time
  xvfb xauth    # lets `make play` and the window tests show a real window without a display
  clang-format  # `make format`
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
