# Configures and builds into a folder: `bash scripts/build.sh [FOLDER [CMAKE OPTIONS...]]`,
# build/ when none is given; sourced (after deps.sh) it builds build/. QUILLORY_JOBS caps
# the parallel jobs (all cores otherwise).
quillory_build() {
  local dir=${1:-build}
  shift || true
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "${QUILLORY_JOBS:-$(nproc)}"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  cd "$(dirname "$0")/.."
  quillory_build "$@"
else
  quillory_build build
fi
