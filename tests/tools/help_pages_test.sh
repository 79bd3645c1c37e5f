#!/usr/bin/env bash
# The shipped help (help/*.rtf, help/de/, the content files and the welcome pages) is exactly
# what tools/make_help_pages.py makes from help/src. A page written or changed by hand in help/
# would be overwritten or deleted the next time the pages are rebuilt (for new screenshots, say),
# and a source changed without rebuilding never reaches the user.
# Usage: help_pages_test.sh SOURCE_DIR
set -uo pipefail

source_dir=$1
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT

mkdir -p "$copy/tools"
cp "$source_dir/tools/make_help_pages.py" "$copy/tools/"
cp -r "$source_dir/help" "$copy/"
python3 "$copy/tools/make_help_pages.py" || { echo "make_help_pages.py failed"; exit 1; }

# Both ways: a file the script changes or deletes, and a file it makes that is not shipped.
report=$(diff -rq --exclude=src "$source_dir/help" "$copy/help")
if [ -n "$report" ]; then
  echo "the shipped help is not what help/src makes (run tools/make_help_pages.py):"
  echo "$report"
  exit 1
fi
echo "the shipped help is what help/src makes"
