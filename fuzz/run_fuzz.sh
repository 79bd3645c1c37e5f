#!/usr/bin/env bash
# Long fuzzing runs: builds the fuzz programs for libFuzzer with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz, seeds each from its built-in seeds, the test
# fixtures and the shipped help, and runs each for the given executions or seconds, whichever
# ends first. A finding lands in build-fuzz/findings/<program>/; once mended, copy it into
# fuzz/regressions/<program>/, where the test command runs it.
# Usage: fuzz/run_fuzz.sh [executions=10000000] [seconds=7200] [program...]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build-fuzz"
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
  echo "== $program: $(ls "$corpus" | wc -l) seeds, up to $runs executions or $seconds s"
  "$build/fuzz/$program" -runs="$runs" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -max_len=1048576 -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" \
    2>&1 | tee "$build/$program.log" | grep -E '^#[0-9]+.*(INITED|DONE|pulse)|^stat::|ERROR|SUMMARY' || true
done
