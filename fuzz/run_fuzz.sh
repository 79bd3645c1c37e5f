#!/usr/bin/env bash
# Long fuzzing runs: builds the fuzz programs for libFuzzer with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz, seeds each from its built-in seeds, the test
# fixtures and the shipped help, and runs each for the given executions or seconds, whichever
# ends first. Seconds are the fuzz program's own processor time, not the clock's, so a run shares
# a busy machine fairly (it runs at the lowest priority) and still gets its whole budget. A run
# goes in chunks, each written to build-fuzz/ledger/<program>.tsv when it ends; a run that is
# stopped resumes where its ledger left off, with the corpus it had grown; a stop (Ctrl-C, TERM)
# ends the chunk under way early and writes it too. A finding lands in
# build-fuzz/findings/<program>/; once mended, copy it into fuzz/regressions/<program>/, where
# the test command runs it.
# Usage: fuzz/run_fuzz.sh [executions=10000000] [seconds=7200] [program...]
#        fuzz/run_fuzz.sh report      (executions, seconds, coverage and findings per program)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build-fuzz"
ledger="$build/ledger"

# What a program found; an input that was only slow is not a fault.
findings_of() {
  ls "$build/findings/$1" 2>/dev/null | grep -v '^slow-unit-' || true
}

# One row per program: the ledger's sums, the coverage of its last chunk, its findings.
report() {
  printf '%-18s %12s %10s %8s %8s %8s\n' program executions cpu-s cov ft findings
  for file in "$ledger"/*.tsv; do
    [ -e "$file" ] || continue
    program=$(basename "$file" .tsv)
    awk -v p="$program" -v f="$(findings_of "$program" | wc -l)" \
      '{ e += $2; c += $3; cov = $4; ft = $5 }
       END { printf "%-18s %12d %10d %8s %8s %8d\n", p, e, c, cov, ft, f }' "$file"
  done
}
if [ "${1:-}" = report ]; then
  report
  exit 0
fi

runs=${1:-10000000}
seconds=${2:-7200}
shift 2 || shift $#
programs=("$@")
((${#programs[@]})) || programs=(ini_file_fuzz help_file_fuzz picture_load_fuzz rtf_parse_fuzz rtf_import_fuzz video_open_fuzz)

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF -DDWELL_LIBFUZZER=ON >/dev/null
cmake --build "$build" --target "${programs[@]}"

symbolizer=$(command -v llvm-symbolizer || ls /usr/lib/llvm-*/bin/llvm-symbolizer 2>/dev/null | tail -n 1)
export ASAN_SYMBOLIZER_PATH=$symbolizer UBSAN_SYMBOLIZER_PATH=$symbolizer
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
# The readers take file names: their inputs are written to memory, not to the disk.
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

# Files of the repository that are inputs of a program's kind.
seed_files() {
  case $1 in
    help_file_fuzz) ls "$here"/help/*.txt "$here"/help/src/*.txt ;;
    rtf_*) ls "$here"/help/*.rtf "$here"/help/de/*.rtf "$here"/tests/viewer/rtf/fixtures/rtf/*.rtf ;;
    video_open_fuzz) ls "$here"/help/*.avi ;;
    *) ;;
  esac
}

# A run that is stopped (Ctrl-C, the end of a session) still writes the chunk under way.
stop=0
pid=
trap 'stop=1; [ -n "$pid" ] && kill -INT "$pid" 2>/dev/null' INT TERM

for program in "${programs[@]}"; do
  corpus="$build/corpus/$program"
  findings="$build/findings/$program"
  mkdir -p "$corpus" "$findings"
  DWELL_FUZZ_SEEDS="$corpus" "$build/fuzz/$program" -runs=0 "$corpus" >/dev/null 2>&1 || true
  while read -r file; do
    [ -n "$file" ] && cp "$file" "$corpus/"
  done < <(seed_files "$program")
  if [ -d "$here/fuzz/regressions/$program" ]; then
    cp "$here/fuzz/regressions/$program"/* "$corpus/" 2>/dev/null || true
  fi
  # Pictures: the first byte picks the reader (even JPEG, odd bitmap), the help's shots the body.
  if [ "$program" = picture_load_fuzz ] && command -v ffmpeg >/dev/null; then
    for shot in "$here"/help/src/shots/*.png; do
      name=$(basename "$shot" .png)
      for kind in jpg bmp; do
        ffmpeg -v error -y -i "$shot" -vf scale=160:-1 "$build/$name.$kind"
        { if [ $kind = jpg ]; then printf '\0'; else printf '\1'; fi; cat "$build/$name.$kind"; } > "$corpus/shot-$name-$kind"
        rm -f "$build/$name.$kind"
      done
    done
  fi
  mkdir -p "$ledger"
  touch "$ledger/$program.tsv"
  while :; do
    read -r done_runs done_cpu < <(awk '{ e += $2; c += $3 } END { printf "%d %d\n", e, c }' "$ledger/$program.tsv")
    left_runs=$((runs - done_runs))
    left_cpu=$((seconds - done_cpu))
    if ((left_runs <= 0 || left_cpu <= 0)); then
      echo "== $program: done, $done_runs executions in $done_cpu s"
      break
    fi
    chunk=$((left_cpu < 1200 ? left_cpu : 1200))
    echo "== $program: $(ls "$corpus" | wc -l) inputs, $done_runs executions and $done_cpu s done; chunk of $chunk s"
    # One log per run: two runs of one program at once (one per core) keep their statistics apart.
    log="$build/$program.$$.log"
    # A long time-out: at the lowest priority, a slow input may wait for the processor.
    nice -n 19 "$build/fuzz/$program" -runs="$left_runs" -timeout=60 -rss_limit_mb=4096 \
      -max_len=1048576 -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1 &
    pid=$!
    cpu=0
    while kill -0 "$pid" 2>/dev/null; do
      ticks=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo 0)
      cpu=$((ticks / $(getconf CLK_TCK)))
      if ((cpu >= chunk)); then
        kill -INT "$pid"
        break
      fi
      # In the background, so that a stop is heard at once.
      sleep 5 &
      wait $! || true
    done
    wait "$pid" && status=0 || status=$?
    executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    coverage=$(grep -ao 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1 | awk '{ print $2, $4 }')
    grep -aE 'ERROR|SUMMARY' "$log" || true
    if [ -z "$executed" ]; then
      echo "== $program: the fuzz program ended without its statistics (status $status); see $log"
      break
    fi
    printf '%s\t%s\t%s\t%s\t%s\n' "$(date -u +%FT%TZ)" "$executed" "$cpu" \
      "${coverage% *}" "${coverage#* }" >>"$ledger/$program.tsv"
    if [ -n "$(findings_of "$program")" ]; then
      echo "== $program: a finding in $findings"
      break
    fi
    if ((stop)); then
      echo "== $program: stopped; the run resumes from here"
      report
      exit 130
    fi
  done
done
report
