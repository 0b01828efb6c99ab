#!/usr/bin/env bash
# Records every reported node and link quality and the mass balance of a set of quality runs
# with one build of quality_bench, or compares two such records run by run.
#
#   bench/quality_equivalence.sh record QUALITY_BENCH FOLDER   the runs, one dump each, into FOLDER
#   bench/quality_equivalence.sh compare FOLDER FOLDER         each run's dumps compared
#
# The runs: every shared network (its own duration, a steady state for a day) under AGE, TRACE,
# first-order and second-order CHEMICAL at the file's quality step; c-town, richmond and l-town
# for 7 days of AGE and TRACE at a 60 s step; the first 24 h of tanks-week under each model at its
# own 60 s step; c-town and richmond for a day of AGE at a 36 s step. Run from the project root.
set -euo pipefail
networks="${NETWORKS:-../shared/networks}"
repro="${REPRO:-../shared/repro}"

runs() {
    for net in "$networks"/*.inp; do
        for model in AGE TRACE CHEM CHEM2; do echo "$net $model 0 0"; done
    done
    for net in c-town richmond l-town; do
        for model in AGE TRACE; do echo "$networks/$net.inp $model 168 60"; done
    done
    for model in AGE TRACE CHEM CHEM2; do echo "$repro/tanks-week.inp $model 24 0"; done
    # A 36 s step ages water by exactly the tolerance (0.01 h): merge decisions at the tolerance.
    for net in c-town richmond; do echo "$networks/$net.inp AGE 24 36"; done
}

case "${1:-}" in
record)
    bench="$2" folder="$3"
    mkdir -p "$folder"
    runs | while read -r net model hours step; do
        name="$(basename "$net" .inp)-$model-$hours-$step"
        if "$bench" dump "$folder/$name.dump" "$net" "$model" "$hours" "$step" \
            >"$folder/$name.log"; then
            cat "$folder/$name.log"
        else
            echo "$name: no run" # a file that does not run at all (anytown's load fails)
        fi
    done
    ;;
compare)
    status=0
    shopt -s nullglob
    for a in "$2"/*.dump; do
        name="$(basename "$a")"
        echo "== $name"
        "${QUALITY_BENCH:-build/quality_bench}" check "$a" "$3/$name" || status=1
    done
    exit $status
    ;;
*)
    sed -n '2,11p' "$0"
    exit 2
    ;;
esac
