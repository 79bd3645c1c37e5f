#!/usr/bin/env python3
"""Builds the shipped help from its sources, in English and in German.

help/src/englisch.txt (UTF-8)      -> help/englisch.txt (code page 1252, CR LF line ends)
help/src/pages/NAME.txt            -> help/NAME.rtf
help/src/welcome.txt               -> help/welcome.rtf (goes into the program folder)

help/src/deutsch.txt (UTF-8)       -> help/deutsch.txt, naming its pages de/NAME.rtf
help/src/pages_de/NAME.txt         -> help/de/NAME.rtf
help/src/welcome_de.txt            -> help/welcome_de.rtf (goes into the program folder)
help/src/videos/de/NAME.avi        -> help/de/NAME.avi; while missing, help/NAME.avi is copied

The viewer finds a page relative to the content file's folder, so the German pages live in a
subfolder of their own and keep the English pages' names. A German page shows
help/src/shots/de/NAME.png, or the English help/src/shots/NAME.png while that is missing.

A page source is plain text with a few marks, one per line start:

    # Heading                 large bold heading
    ## Heading                smaller bold heading
    - item                    bulleted list entry
    1. item                   numbered list entry (numbers follow the source)
    | a | b |                 table row; the first row of a table is its header
    [[picture NAME|caption]]  screenshot help/src/shots/NAME.png (left out while not captured)
    blank line                ends a paragraph

Inside a line, **text** is bold. Every other character is written as it stands.
"""
import pathlib
import re
import struct
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
HELP = ROOT / "help"
SRC = HELP / "src"

# Widest a screenshot is shown on a page, in twips (1/1440 inch); 15 twips make one pixel at 96 dpi.
MAX_PICTURE_TWIPS = 9000

HEADER = (
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang2057"
    "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fmodern\\fcharset0 Courier New;}}\r\n"
    "{\\colortbl ;\\red0\\green0\\blue0;\\red31\\green73\\blue125;\\red96\\green96\\blue96;"
    "\\red221\\green232\\blue243;}\r\n"
    "{\\*\\generator Dwellguide help pages;}\\viewkind4\\uc1\r\n"
)


def rtf_text(text):
    """Escapes RTF's special characters and writes everything beyond ASCII as code page 1252."""
    out = []
    for ch in text:
        if ch in "\\{}":
            out.append("\\" + ch)
        elif ord(ch) < 128:
            out.append(ch)
        else:
            out.append("\\'%02x" % ch.encode("cp1252")[0])
    return "".join(out)


def inline(text):
    parts = re.split(r"\*\*(.+?)\*\*", text)
    out = []
    for i, part in enumerate(parts):
        out.append("{\\b %s}" % rtf_text(part) if i % 2 else rtf_text(part))
    return "".join(out)


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG file")
    return struct.unpack(">II", data[16:24])


def picture(name, caption, shots):
    path = next((folder / (name + ".png") for folder in shots if (folder / (name + ".png")).exists()), None)
    if path is None:
        return ""
    data = path.read_bytes()
    w, h = png_size(data)
    goal_w = min(w * 15, MAX_PICTURE_TWIPS)
    goal_h = h * goal_w // w
    hexdata = data.hex()
    lines = "\r\n".join(hexdata[i:i + 128] for i in range(0, len(hexdata), 128))
    out = ("\\pard\\plain\\qc\\sb120\\sa60\\f0\\fs24"
           "{\\pict\\pngblip\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d\r\n%s}\\par\r\n"
           % (w, h, goal_w, goal_h, lines))
    if caption:
        out += "\\pard\\plain\\qc\\sa200\\f0\\fs20\\i\\cf3 %s\\par\r\n" % inline(caption)
    return out


def table(rows):
    cells = [[c.strip() for c in row.strip().strip("|").split("|")] for row in rows]
    ncol = max(len(r) for r in cells)
    width = 9000 // ncol
    border = "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10"
    out = []
    for r, row in enumerate(cells):
        row = row + [""] * (ncol - len(row))
        out.append("\\trowd\\trgaph108\\trleft0")
        for c in range(ncol):
            shade = "\\clcbpat4" if r == 0 else ""
            out.append("%s%s\\cellx%d" % (border, shade, width * (c + 1)))
        out.append("\r\n\\pard\\plain\\intbl\\sa40\\f0\\fs22 ")
        for text in row:
            out.append(("{\\b %s}" % inline(text) if r == 0 else inline(text)) + "\\cell ")
        out.append("\\row\r\n")
    return "".join(out) + "\\pard\\plain\\sa120\\f0\\fs24\\par\r\n"


def page(source, shots):
    out = [HEADER]
    para = []
    tbl = []

    def flush():
        if para:
            out.append("\\pard\\plain\\sa160\\sl276\\slmult1\\f0\\fs24 %s\\par\r\n" % inline(" ".join(para)))
            para.clear()
        if tbl:
            out.append(table(tbl))
            tbl.clear()

    for line in source.splitlines():
        stripped = line.strip()
        if not stripped:
            flush()
            continue
        if stripped.startswith("|"):
            if para:
                flush()
            tbl.append(stripped)
            continue
        if tbl:
            flush()
        m = re.match(r"\[\[picture ([A-Za-z0-9_]+)(?:\|(.*))?\]\]$", stripped)
        if m:
            flush()
            out.append(picture(m.group(1), m.group(2), shots))
        elif stripped.startswith("## "):
            flush()
            out.append("\\pard\\plain\\keepn\\sb200\\sa80\\f0\\fs28\\b\\cf2 %s\\par\r\n" % inline(stripped[3:]))
        elif stripped.startswith("# "):
            flush()
            out.append("\\pard\\plain\\keepn\\sb120\\sa160\\f0\\fs36\\b\\cf2 %s\\par\r\n" % inline(stripped[2:]))
        elif stripped.startswith("- "):
            flush()
            out.append("\\pard\\plain\\fi-360\\li720\\sa80\\f0\\fs24{\\pntext\\f0 \\'95\\tab}"
                       "{\\*\\pn\\pnlvlblt\\pnf0\\pnindent360{\\pntxtb\\'95}}%s\\par\r\n" % inline(stripped[2:]))
        elif re.match(r"\d+\. ", stripped):
            flush()
            number, text = stripped.split(" ", 1)
            out.append("\\pard\\plain\\fi-360\\li720\\sa80\\f0\\fs24{\\listtext\\f0 %s\\tab}%s\\par\r\n"
                       % (number, inline(text)))
        else:
            para.append(stripped)
    flush()
    out.append("}\r\n")
    return "".join(out)


def content_pages(text):
    """The page files named by the content file's entry lines."""
    names = []
    for line in text.splitlines():
        fields = line.split(";")
        if len(fields) >= 3 and fields[2]:
            names.append(fields[2])
    return names


class Language:
    def __init__(self, content, pages, subfolder, welcome, shots):
        self.content = content  # content file name, in help/src and in help/
        self.pages = SRC / pages  # page sources
        self.subfolder = subfolder  # folder of the pages under help/, as the content file names them
        self.welcome = welcome  # welcome page source in help/src; help/ gets it as .rtf
        self.shots = shots  # screenshot folders, first found first


LANGUAGES = [
    Language("englisch.txt", "pages", "", "welcome", [SRC / "shots"]),
    Language("deutsch.txt", "pages_de", "de", "welcome_de", [SRC / "shots" / "de", SRC / "shots"]),
]


def check(language, content):
    prefix = language.subfolder + "/" if language.subfolder else ""
    named = content_pages(content)
    sources = {p.stem: p for p in language.pages.glob("*.txt")}
    problems = []
    for name in named:
        stem = name[len(prefix):-4] if name.startswith(prefix) and name.endswith(".rtf") else None
        if stem not in sources or "/" in stem:
            problems.append("%s names %s, which has no source page" % (language.content, name))
    for stem in sources:
        if prefix + stem + ".rtf" not in named:
            problems.append("page source %s/%s.txt is not named in %s" % (language.pages.name, stem, language.content))
    try:
        content.encode("cp1252")
    except UnicodeEncodeError as e:
        problems.append("%s: %r is not in code page 1252" % (language.content, e.object[e.start:e.end]))
    return sources, problems


def build(language, sources, content):
    out = HELP / language.subfolder if language.subfolder else HELP
    out.mkdir(exist_ok=True)
    (HELP / language.content).write_bytes(content.replace("\r\n", "\n").replace("\n", "\r\n").encode("cp1252"))
    for stem, path in sources.items():
        (out / (stem + ".rtf")).write_bytes(page(path.read_text(encoding="utf-8"), language.shots).encode("ascii"))
    welcome = SRC / (language.welcome + ".txt")
    (HELP / (language.welcome + ".rtf")).write_bytes(page(welcome.read_text(encoding="utf-8"), language.shots).encode("ascii"))
    welcomes = {lang.welcome + ".rtf" for lang in LANGUAGES}
    for old in out.glob("*.rtf"):
        if old.stem not in sources and old.name not in welcomes:
            old.unlink()
    if language.subfolder:
        # A video is found beside its page: the language's own, else the English one.
        own = SRC / "videos" / language.subfolder
        for old in out.glob("*.avi"):
            if old.stem not in sources:
                old.unlink()
        for stem in sources:
            video = own / (stem + ".avi")
            if not video.exists():
                video = HELP / (stem + ".avi")
            if video.exists():
                (out / (stem + ".avi")).write_bytes(video.read_bytes())
            elif (out / (stem + ".avi")).exists():
                (out / (stem + ".avi")).unlink()


def main():
    built = []
    problems = []
    for language in LANGUAGES:
        content = (SRC / language.content).read_text(encoding="utf-8")
        sources, found = check(language, content)
        problems += found
        built.append((language, sources, content))
    if problems:
        sys.exit("\n".join(problems))
    for language, sources, content in built:
        build(language, sources, content)


if __name__ == "__main__":
    main()
