#!/usr/bin/env bash
# Takes the help's screenshots and videos afresh from the current programs, then rebuilds the
# help pages (tools/make_help_pages.py puts the screenshots into them).
#
# The programs run on a virtual X server of their own (1024 x 768) from a temporary program
# folder with their own settings, and are driven like an eye-tracker user drives them: the
# pointer is moved with xdotool and left to dwell; nothing is clicked or typed. A window that
# does not come when a step waits for it ends the script with an error that names the window and
# the step: a picture that silently stays old would show the user a window that is no more.
#
#   tools/make_help_media.sh            everything
#   tools/make_help_media.sh shots      screenshots only
#   tools/make_help_media.sh videos     videos only
#   tools/make_help_media.sh shots de   the German programs' screenshots (and so on)
#
# A language other than English runs the programs with Language=<code> in their settings and
# keeps its screenshots in help/src/shots/<code>/ and its videos in help/src/videos/<code>/; the
# page script puts them into that language's pages and falls back to the English ones while one
# is missing. The windows are found by their titles in that language (the table below).
#
# Maintainer's tool: the packages below are installed when missing (as root); the build folder
# is ./build (or $BUILD).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD:-$here/build}
what=${1:-all}
language=${2:-en}
case $language in
  en) shots="$here/help/src/shots"; videos="$here/help"; content=englisch.txt ;;
  de) shots="$here/help/src/shots/de"; videos="$here/help/src/videos/de"; content=deutsch.txt ;;
  *) echo "no help in language $language" >&2; exit 1 ;;
esac
mkdir -p "$shots" "$videos"
# Window titles in the programs' language, by their English titles.
declare -A titles=()
if [ "$language" = de ]; then
  # As translations/dwell_de.ts has them.
  titles=(
    [Tools]="Werkzeuge" [Color]="Farbe" [Menu]="Menü" [Save]="Speichern" [Load]="Laden"
    [Options]="Optionen" [Virtual Keyboord]="Bildschirmtastatur" [Number chooser]="Zahlenwahl"
    [Question]="Frage" [Look check]="Blickprüfung"
    [Please select the file you want to load...]="Bitte die zu ladende Datei wählen..."
    [Please select your destination path...]="Bitte den Zielpfad wählen..."
    [Pleace choose text...]="Bitte Text wählen..."
  )
fi
title() { if [ -n "${titles[$1]+set}" ]; then echo "${titles[$1]}"; else echo "$1"; fi; }
W=1024
H=768

packages=(xvfb xdotool imagemagick ffmpeg python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  [ "$(id -u)" -eq 0 ] || { echo "missing packages, run as root: ${missing[*]}" >&2; exit 1; }
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# SKIP_BUILD=1 takes the programs as they are in the build folder.
[ -n "${SKIP_BUILD:-}" ] || cmake --build "$build" -j2 --target dwellpaint dwellguide >/dev/null

# --- a program folder of its own -------------------------------------------------------------
work=$(mktemp -d)
xvfb_pid=
paint_pid=
guide_pids=()
cleanup() {
  set +e
  for pid in "${guide_pids[@]}" $paint_pid; do kill "$pid" 2>/dev/null; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ "$pictures" = /tmp/Pictures ] && rm -rf /tmp/Pictures
  rm -rf "$work"
}
trap cleanup EXIT

prog="$work/program"
# The folder shows in the dialogs: a short, plain name reads best on the help's pictures.
pictures="$work/Pictures"
if mkdir /tmp/Pictures 2>/dev/null; then
  pictures=/tmp/Pictures
fi
mkdir -p "$prog" "$pictures"
mkdir -p "$prog/help"
cp "$build/bin/dwellpaint" "$build/bin/dwellguide" "$here/help/welcome.rtf" "$here/help/welcome_de.rtf" "$prog/"
cp -r "$here/help/englisch.txt" "$here/help/deutsch.txt" "$here/help/"*.rtf "$here/help/de" "$prog/help/"
rm "$prog/help/welcome.rtf" "$prog/help/welcome_de.rtf"
# Settings for the next start, with a dwell of $1 ms: saving goes to a known folder under a known
# name, the programs speak the help's language, and the look check is not offered (it is offered
# at a first start; the pictures show the main window without the offer). DWELL is the seconds to
# rest for one dwell: past the dwell's end and well before a second dwell would end, so every
# step moves on right after it.
settings() {
  printf '[Dwellpaint]\r\nStarePhase1=%s\r\nStarePhase2=200\r\nDefaultPath=%s\r\nDefaultFileName=Picture\r\nLanguage=%s\r\nLookCheckOffered=1\r\n' \
    "$1" "$pictures" "$language" > "$prog/Dwellpaint.ini"
  DWELL=$(awk -v ms="$1" 'BEGIN { printf "%.1f", (ms + 200) / 1000 + 0.4 }')
}
# The standard dwell of 1.2 s.
settings 1000

# --- the X server ------------------------------------------------------------------------------
displayfile="$work/display"
Xvfb -displayfd 4 -noreset -screen 0 ${W}x${H}x24 -nolisten tcp 4>"$displayfile" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
[ -s "$displayfile" ] || { echo "the X server did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$displayfile")"
export QT_QPA_PLATFORM=xcb

# --- helpers -----------------------------------------------------------------------------------
failed() { echo "make_help_media: $*" >&2; exit 1; }
to() { xdotool mousemove "$1" "$2"; }
# Rests the pointer on a place until its dwell has fired.
dwell() { to "$1" "$2"; sleep "$DWELL"; }
# Moves the pointer to a place where nothing fires (the eye over the picture in watch mode).
rest() { to 600 400; }

# Waits up to 10 s for a shown window whose title is exactly $1 (its English title); prints its id.
window() {
  local id name
  name=$(title "$1")
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | tail -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
gone() {
  local name
  name=$(title "$1")
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
# The window titled $1 (in English) must come after the step $2, and must be gone after $3.
need() { window "$1" >/dev/null || failed "the window \"$(title "$1")\" did not come after $2"; }
need_gone() { gone "$1" || failed "the window \"$(title "$1")\" did not close after $2"; }
# Screen position of window $1 (by title) plus an offset inside it; a negative x offset counts
# from the window's right edge.
inside() {
  local id
  id=$(window "$1") || return 1
  eval "$(xdotool getwindowgeometry --shell "$id")"
  if (($2 < 0)); then echo "$((X + WIDTH + $2)) $((Y + $3))"; else echo "$((X + $2)) $((Y + $3))"; fi
}
dwell_in() { local p; p=$(inside "$1" "$2" "$3") || failed "no window \"$(title "$1")\" to dwell in"; dwell $p; }
# A browser's list entry counts a dwell from the pointer's first move over it.
dwell_entry() {
  local p
  p=$(inside "$1" "$2" "$3") || failed "no window \"$(title "$1")\" to dwell in"
  # shellcheck disable=SC2086
  set -- $p
  to "$1" "$2"; sleep 0.2; to "$(($1 + 2))" "$2"; sleep "$DWELL"
}

# Screenshot: the window titled $2 (or the whole screen for "-"), at most $3 pixels wide
# (default 640), reduced to a 64-colour palette PNG. The pointer waits meanwhile at $4 $5, where
# nothing fires (default: the main window's empty right margin, outside any dialog).
shot() {
  [ "$what" = videos ] && return 0
  local name=$1 title=$2 width=${3:-640} crop=""
  to "${4:-1000}" "${5:-300}"
  if [ "$title" != - ]; then
    local id
    id=$(window "$title") || failed "no window \"$(title "$title")\" for the screenshot $name"
    eval "$(xdotool getwindowgeometry --shell "$id")"
    crop="-crop ${WIDTH}x${HEIGHT}+${X}+${Y} +repage"
  fi
  sleep 0.3 # the last repaint after the pointer stopped
  import -window root "$work/raw.png"
  # shellcheck disable=SC2086
  convert "$work/raw.png" $crop -resize "${width}x>" -dither None -colors 64 -strip "PNG8:$shots/$name.png"
  echo "screenshot $name"
}

# Screenshot of the screen's area $2 x $3 wide and high from $4 $5, at most $6 pixels wide, taken
# at once with the pointer where it is and drawn in: for the steps that are under way, a point
# being counted, where the pointer's place is what the picture shows.
shot_now() {
  [ "$what" = videos ] && return 0
  local name=$1
  ffmpeg -loglevel error -y -f x11grab -draw_mouse 1 -video_size ${W}x${H} -i "$DISPLAY" -frames:v 1 "$work/raw.png"
  convert "$work/raw.png" -crop "${2}x${3}+${4}+${5}" +repage -resize "${6}x>" -dither None -colors 64 -strip \
    "PNG8:$shots/$name.png"
  echo "screenshot $name"
}

# Video of the whole screen while "$@" runs, scaled to 480 pixels wide, MPEG-4 in AVI (screen
# pictures change little from frame to frame, which MPEG-4 turns into a few KB a second).
video() {
  local name=$1
  [ "$what" = shots ] && { shift; "$@" || failed "the steps of the video $name went wrong"; return 0; }
  shift
  ffmpeg -loglevel error -y -f x11grab -draw_mouse 1 -framerate 8 -video_size ${W}x${H} -i "$DISPLAY" \
    -vf scale=480:-2 -c:v mpeg4 -q:v 5 -g 80 -an "$work/$name.avi" &
  local rec=$!
  sleep 0.5
  if "$@"; then
    sleep 0.5
    kill -INT "$rec"; wait "$rec" || true
    cp "$work/$name.avi" "$videos/$name.avi"
    echo "video $name"
  else
    kill -INT "$rec"; wait "$rec" || true
    failed "the steps of the video $name went wrong"
  fi
}

start_paint() {
  (cd "$prog" && exec ./dwellpaint) &
  paint_pid=$!
  window Dwellpaint >/dev/null || { echo "Dwellpaint did not start" >&2; exit 1; }
  rest
  sleep 0.5
}
stop_paint() { kill "$paint_pid" 2>/dev/null || true; wait "$paint_pid" 2>/dev/null || true; paint_pid=; }

# Rests the look on $1 $2 for $3 seconds as an eye does, never quite still: the look check
# measures a rest from the pointer's moves.
gaze_at() {
  local i
  for i in $(seq "$(($3 * 25))"); do
    to "$(($1 + i % 3 - 1))" "$(($2 + i / 3 % 3 - 1))"; sleep 0.04
  done
}

# Rests the look on $2 $3, never quite still, until the window titled $1 has come (up to 10 s).
look_until() {
  local i
  for i in $(seq 250); do
    xdotool search --onlyvisible --name "^$(title "$1")\$" >/dev/null 2>&1 && return 0
    to "$(($2 + i % 3 - 1))" "$(($3 + i / 3 % 3 - 1))"; sleep 0.04
  done
  failed "the window \"$(title "$1")\" did not come after resting on $2 $3"
}

# Places at 1024 x 768, from the windows' layouts.
TOOLS_STRIP="28 400"; MENU_STRIP="512 28"
T_WATCH="64 45"; T_RECT="168 303"; T_TEXT="64 389"; T_POLYGON="168 389"; T_PEN="116 541"; T_EDGE="64 681"; T_FILL="168 681"
COLOUR_RED="699 129"; COLOUR_BLUE="57 394"
# The menu's two rows of buttons 160 wide, 8 apart from the left edge (New, Save, Print, Undo,
# Redo; Open, Save as, Options, Help), Exit and Cancel menu at the right edge.
M_SAVE="256 52"; M_OPEN="88 149"; M_OPTIONS="424 149"; M_CANCEL="928 149"
# The options window's Look check; the check's Start and its five dots (the middle, then near
# the corners clockwise from the top left).
O_LOOK_CHECK="635 268"; C_START="457 698"
C_DOTS=("512 384" "154 115" "869 115" "869 652" "154 652")
# The offset the pictures show: a tracker that puts the pointer 24 px right of and 10 px above the look.
C_OFFSET_X=24; C_OFFSET_Y=-10

# --- the paint program -------------------------------------------------------------------------
draw_rectangle() {
  dwell $TOOLS_STRIP
  window Tools >/dev/null || return 1
  dwell $T_RECT
  gone Tools || return 1
  dwell 250 200
  to 400 300; sleep 0.2; to 500 380; sleep 0.2
  dwell 560 420
  rest
}

choose_red() {
  dwell $TOOLS_STRIP
  window Tools >/dev/null || return 1
  dwell $T_EDGE
  window Color >/dev/null || return 1
  to 500 300; sleep 0.6
  dwell $COLOUR_RED
  gone Color || return 1
  rest
}

save_picture() {
  dwell $MENU_STRIP
  window Menu >/dev/null || return 1
  dwell $M_SAVE
  window Save >/dev/null || return 1
  sleep 0.6
  dwell_in Save 568 312 # OK: name and folder come from the settings
  gone Save || return 1
  rest
  sleep 0.5
  [ -e "$pictures/Picture1.jpg" ]
}

open_picture() {
  dwell $MENU_STRIP
  window Menu >/dev/null || return 1
  dwell $M_OPEN
  window Load >/dev/null || return 1
  dwell_in Load 187 120 # Select a file...
  window "Please select the file you want to load..." >/dev/null || return 1
  sleep 0.5
  dwell_entry "Please select the file you want to load..." 188 81 || return 1 # the entry after ".."
  dwell_in "Please select the file you want to load..." 956 727 # OK
  gone "Please select the file you want to load..." || return 1
  sleep 0.6
  dwell_in Load 275 288 # OK
  gone Load || return 1
  rest
}

start_paint
dwell $TOOLS_STRIP
need Tools "dwelling on the tools strip"
shot tools_palette Tools 240 600 400
dwell $T_EDGE
need Color "dwelling on the edge colour"
shot colour_chooser Color 640 360 80
dwell $COLOUR_BLUE
need_gone Color "choosing blue"
# A rectangle while its second corner is being chosen.
dwell $TOOLS_STRIP; dwell $T_RECT; need_gone Tools "choosing the rectangle"
dwell 250 200; to 520 400; sleep 0.3
shot rectangle - 640 520 400
dwell 520 400; rest
dwell $TOOLS_STRIP
dwell $T_PEN
need "Number chooser" "dwelling on the line width"
shot number_chooser "Number chooser" 640 500 30
dwell_in "Number chooser" 467 88
need_gone "Number chooser" "taking the line width"
dwell $TOOLS_STRIP
need Tools "dwelling on the tools strip"
dwell $T_TEXT
need "Virtual Keyboord" "choosing text"
shot keyboard "Virtual Keyboord" 640 500 25
dwell_in "Virtual Keyboord" 670 694 # Cancel: the palette stays open
need Tools "cancelling the keyboard"
dwell $T_WATCH
need_gone Tools "choosing watch mode"
rest
shot main_window - 640 600 400
dwell $MENU_STRIP
need Menu "dwelling on the menu strip"
shot menu Menu
dwell $M_OPEN
# The rectangle is not saved: the question comes first; No goes on without saving.
need Question "Open with an unsaved picture"
shot message_box Question 420
dwell_in Question 204 128
need Load "answering No"
shot open_dialog Load
dwell_in Load 98 288 # Cancel
need_gone Load "cancelling the open dialog"
dwell $MENU_STRIP; dwell $M_SAVE
need Save "Save in the menu"
shot save_dialog Save
dwell_in Save 131 218 # Choose a path
need "Please select your destination path..." "choosing a path"
shot save_browser "Please select your destination path..."
dwell_in "Please select your destination path..." 829 727 # Cancel
need_gone "Please select your destination path..." "cancelling the folder browser"
dwell_in Save 568 312 # OK: saved, so the file browser below has a picture to show
need_gone Save "saving"
dwell $MENU_STRIP; dwell $M_OPEN
need Load "Open in the menu"
dwell_in Load 187 120 # Select a file...
need "Please select the file you want to load..." "selecting a file"
shot open_browser "Please select the file you want to load..."
dwell_in "Please select the file you want to load..." 829 727 # Cancel
need_gone "Please select the file you want to load..." "cancelling the file browser"
dwell_in Load 98 288 # Cancel
need_gone Load "cancelling the open dialog"
dwell $MENU_STRIP; dwell $M_OPTIONS
need Options "Options in the menu"
shot options Options
dwell_in Options $O_LOOK_CHECK
need "Look check" "Look check in the options window"
shot look_check "Look check" 640 512 200
dwell $C_START
for d in "${C_DOTS[@]}"; do
  # shellcheck disable=SC2086
  set -- $d
  gaze_at "$(($1 + C_OFFSET_X))" "$(($2 + C_OFFSET_Y))" 2
done
shot look_check_result "Look check" 640 512 200
dwell 247 698 # Leave: the pictures' settings keep no offset
need_gone "Look check" "leaving the look check"
dwell_in Options 545 648 # Cancel
need_gone Options "cancelling the options window"
stop_paint

# The pictures of a point being counted, with a dwell of 3 s: the loupe opens a third into the
# dwell, and the picture is taken while the look still rests, well before the point is placed.
settings 2800
start_paint
look_until Tools $TOOLS_STRIP
to $T_RECT; need_gone Tools "choosing the rectangle"
dwell 250 200
gaze_at 520 400 1
shot_now loupe 420 380 150 180 420
gaze_at 520 400 3
# A control's dwell may start late after a point: the look rests until the window comes.
look_until Tools $TOOLS_STRIP
to $T_POLYGON; need_gone Tools "choosing the polygon"
dwell 600 460; dwell 800 480; dwell 720 620
# Near the first corner, the band meets it before the dwell ends.
gaze_at 604 464 1
shot_now snapping 520 420 330 240 520
gaze_at 604 464 3
stop_paint
settings 1000

# The videos start from a fresh program each.
start_paint
video rectangle draw_rectangle
video edge_colour choose_red
draw_rectangle || failed "drawing the rectangle to save"
video saving save_picture
stop_paint
start_paint
video opening open_picture
stop_paint

# --- the help viewer ---------------------------------------------------------------------------
# Left column 361 wide: Close and Print on top, then Content, Index and FAQ; the navigator below.
V_INDEX="180 105"; V_CONTENT="62 105"
# Index rows: below the search line (41) and the scroll-up bar (49), 48 high, arrow at the right.
# The index row of a keyword that leads to two texts: the second in English ("bitmap"), the
# fifth in German ("beenden").
V_TWO_TEXTS="337 299"
[ "$language" = de ] && V_TWO_TEXTS="337 443"
(cd "$prog" && exec ./dwellguide "help/$content" 6.1) &
guide_pids+=($!)
need Dwellguide "starting Dwellguide"
sleep 1 # the first page is loaded after the window is shown
shot help_window Dwellguide 640 700 500
dwell $V_INDEX
shot help_index Dwellguide 640 700 500
dwell $V_TWO_TEXTS
need "Pleace choose text..." "a keyword of two texts in the index"
shot help_chooser "Pleace choose text..." 480 5 5
dwell_in "Pleace choose text..." -48 48 # the first text's arrow
kill "${guide_pids[@]}" 2>/dev/null || true

python3 "$here/tools/make_help_pages.py"
du -sh --exclude=src "$here/help"
