#!/usr/bin/env bash
# Installs the Debian packages the build needs. Idempotent; does nothing when all are present.
set -euo pipefail
packages=(
  g++ cmake make pkg-config
  libbullet-dev librecast-dev libssl-dev openssl nlohmann-json3-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
