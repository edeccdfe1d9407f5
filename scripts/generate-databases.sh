#!/usr/bin/env bash
# Regenerates the bundled databases' Basic sources in data/ from the MinGW-w64 Windows
# headers and import libraries, with tools/quillory-headers (built when libclang-14-dev
# is installed; scripts/deps.sh installs it and the mingw-w64 packages).
# QUILLORY_DATABASES_OUT writes them (and each one's layout manifest) into another folder,
# QUILLORY_HEADERS names the tool to run: the generator's test checks them that way.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
tool=${QUILLORY_HEADERS:-"$build/bin/quillory-headers"}
out=${QUILLORY_DATABASES_OUT:-data}
if [ ! -x "$tool" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target quillory-headers -j "$(nproc)"
fi
include=/usr/share/mingw-w64/include
# winsock2.h before windows.h, which would otherwise bring the old winsock.h.
headers=(winsock2.h ws2tcpip.h windows.h commctrl.h commdlg.h shellapi.h shlobj.h shlwapi.h wininet.h
         mmsystem.h winver.h winspool.h ole2.h oleauto.h olectl.h tlhelp32.h psapi.h imm.h)
args=(--include "$include")
for h in "${headers[@]}"; do args+=(--header "$h"); done
layout() { [ "$out" = data ] || echo --layout "$out/$1.layout"; }

"$tool" --bits 32 "${args[@]}" --libdir /usr/i686-w64-mingw32/lib --module Win32API \
  --title "Win32 API: declarations for 32-bit Basic (Long for handles and pointers)" \
  --out "$out/win32api.bas" $(layout win32api) &
"$tool" --bits 64 "${args[@]}" --libdir /usr/x86_64-w64-mingw32/lib --module Win64API \
  --title "Win64 API: declarations for 64-bit VBA (PtrSafe, LongPtr for handles and pointers)" \
  --out "$out/win64api.bas" $(layout win64api) &
wait -n && wait -n
