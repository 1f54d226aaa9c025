#!/usr/bin/env bash
# Installs, with apt-get, whatever this Debian machine lacks to build, test and
# run the project. Installs nothing that is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git python3
  clang libclang-rt-dev lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev zlib1g-dev libpng-dev libcairo2-dev libtiff-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
  locales
  # pixman is Cairo's pixel engine, which the platform stand-in also calls for
  # its simplest paints; it and libX11 serve the pixel and region tests and
  # benchmarks as oracles (libX11 is never linked by the product).
  libpixman-1-dev libx11-dev
  # libjpeg (libjpeg-turbo) saves the corpus generator's pages as a scanner's
  # JPEG files would come back; only the generator and its tests link it.
  libjpeg-dev
  # libdeflate inflates the command-line tools' PNG images (and is the
  # Adler-32 benchmark's reference).
  libdeflate-dev
  # Tests only, as oracles: xkb-data's keyboard descriptions (key codes of an
  # Apple keyboard, the US layout's characters).
  xkb-data
  # OpenCV's core and imgproc serve the pixel tests and benchmarks only, as an
  # oracle and a reference; never linked by the product.
  libopencv-core-dev libopencv-imgproc-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi

# A comma-decimal locale, so tests can show that number formatting ignores the
# process locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "setup: generating de_DE.UTF-8"
  if [ -f /etc/locale.gen ]; then
    $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
  else
    $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
  fi
fi
