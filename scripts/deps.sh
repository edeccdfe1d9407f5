# Installs the Debian packages that building and testing need, when some are missing.
# Sourced by the run and test scripts.
# libclang-14-dev and the mingw-w64 headers and import libraries are for the database
# generator (tools/quillory-headers) and its test, the mingw-w64 gcc compilers for the test's
# check of the generated databases against C; the program itself needs none of them.
# clang-format is for the style check of CI, clang-14 and libclang-rt-14-dev (libFuzzer and
# the sanitizer runtimes) for the fuzz targets.
QUILLORY_PACKAGES="cmake g++ make qt6-base-dev qt6-base-dev-tools libgl-dev libbenchmark-dev qt6-translations-l10n
  libclang-14-dev mingw-w64-common mingw-w64-i686-dev mingw-w64-x86-64-dev gcc-mingw-w64-i686 gcc-mingw-w64-x86-64
  clang-format clang-14 libclang-rt-14-dev"
missing=""
for p in $QUILLORY_PACKAGES; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
fi
