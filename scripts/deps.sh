#!/usr/bin/env bash
# Installs the Debian packages a build needs, only those missing.
# Usage: scripts/deps.sh build|test
# A fresh machine's daily package job may hold the package locks for its first minutes:
# apt waits for them, and a run that still meets a held lock is tried again, for at most
# TOLVEN_APT_LOCK_WAIT seconds in all (default 600).
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config ccache juce-modules-source libcurl4-openssl-dev)
if [[ "${1:-build}" == "test" ]]; then
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
               xvfb xauth xdotool imagemagick fonts-dejavu-core)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
deadline=$((SECONDS + ${TOLVEN_APT_LOCK_WAIT:-600}))
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

# Runs apt-get with its own lock wait; when it still fails on a lock, waits and tries again.
apt_get() {
    while true; do
        if "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=60 "$@" 2> >(tee "$log" >&2); then
            return 0
        fi
        wait  # the tee
        if ! grep -qiE "could not get lock|unable to acquire|unable to lock" "$log"; then
            return 1
        fi
        if (( SECONDS >= deadline )); then
            echo "The package lock is still held; giving up." >&2
            return 1
        fi
        echo "Waiting for the package lock..." >&2
        sleep 10
    done
}

apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
