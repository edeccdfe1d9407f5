#!/usr/bin/env bash
# Whole-process figures of quillory-cli on a generated database, each against the raw
# read-split-write of the same file timed beside it (runs alternate, medians are taken),
# and the peak memory per byte of the file; each figure is printed with its goal.
#
#   bench/cli_figures.sh BIN_DIR [ITEMS] [RUNS] [WORK_DIR]
#
# BIN_DIR holds quillory-cli, bench_generate_database and bench_raw_split (build/bin).
# Needs GNU time (/usr/bin/time, Debian package "time").
set -euo pipefail
bin=$(cd "$1" && pwd)
items=${2:-1000000}
runs=${3:-5}
work=${4:-$(mktemp -d)}
mkdir -p "$work"
cd "$work"
cli="$bin/quillory-cli"

[ -f "db.api" ] || "$bin/bench_generate_database" "$items" db.api $((items / 10)) new.bas >/dev/null
: >empty.bas
size=$(stat -c %s db.api)

# One run: "seconds kilobytes" of the command, with its output thrown away.
measure() {
    /usr/bin/time -f "%e %M" -o time.txt "$@" >/dev/null 2>&1 || true
    cat time.txt
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# row NAME GOAL SETUP -- COMMAND...: SETUP (a shell line, not timed) runs before each run.
row() {
    local name=$1 goal=$2 setup=$3
    shift 4
    : >a.txt
    : >b.txt
    for ((i = 0; i < runs; i++)); do
        eval "$setup"
        measure "$@" >>a.txt
        measure "$bin/bench_raw_split" db.api raw.api >>b.txt
    done
    local a b kb
    a=$(cut -d' ' -f1 a.txt | median)
    b=$(cut -d' ' -f1 b.txt | median)
    kb=$(cut -d' ' -f2 a.txt | median)
    awk -v n="$name" -v a="$a" -v b="$b" -v kb="$kb" -v size="$size" -v goal="$goal" 'BEGIN {
        printf "%-34s %6.2f s  %5.2fx raw  %5.2f bytes per file byte   goal %s\n",
               n, a, a / b, kb * 1024 / size, goal }'
}

echo "database: $items items, $size bytes; medians of $runs runs"
row "load alone (show of a missing item)" "<= 3 bytes per byte" ":" -- "$cli" show db.api constants NoSuchItem
row "import DB empty.bas" "<= 3x raw, <= 3.5 bytes per byte" "cp db.api t.api" -- "$cli" import t.api empty.bas
row "import with 10% new items" "<= 4x raw" "cp db.api t.api" -- "$cli" import t.api new.bas
row "dump --json" "<= 3x raw" ":" -- "$cli" dump db.api --json
row "export" "<= 3x raw" ":" -- "$cli" export db.api out.bas
row "find constants a" "<= 1.5x the load" ":" -- "$cli" find db.api constants a
row "search --name a" "<= 1.5x the load" ":" -- "$cli" search db.api --name a
row "show constants --json" "memory a small multiple" ":" -- "$cli" show db.api constants --json
