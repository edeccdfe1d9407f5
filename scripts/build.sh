# Configures and builds into build/ (sourced after deps.sh).
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "${QUILLORY_JOBS:-$(nproc)}"
