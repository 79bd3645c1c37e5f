#!/usr/bin/python3
"""Draws the program icons of dwellpaint and dwellguide as SVG, then renders every size.

Run it from anywhere:  /usr/bin/python3 tools/draw_icons.py
It writes
  packaging/icons/<program>.svg                   the scalable icon (hicolor/scalable)
  packaging/icons/<N>x<N>/<program>.png          the hicolor sizes 16 to 256
  resources/icons/<program>.png, <program>_48.png the window icons compiled into the programs
The PNG files are rendered from the SVG with rsvg-convert (Debian: librsvg2-bin), so the
menu, the window and a scaled icon show the same picture. The build uses only the files
written here; rsvg-convert is needed only to run this script.

The paint icon is a rounded pale-yellow tile with an eye whose iris is a colour wheel, above a
red-to-blue brush stroke; the help icon a rounded blue tile with an open book under a yellow
question mark. No text in the SVG: the question mark is a path, so the icon does not depend on
the fonts of the machine that shows it.
"""

import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, os.pardir)
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
INK = "#161616"


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def points(pts):
    return " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in pts)


def tile(c0, c1, edge):
    return f"""  <defs>
    <linearGradient id="ground" x1="0" y1="8" x2="0" y2="248" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="{c0}"/>
      <stop offset="1" stop-color="{c1}"/>
    </linearGradient>
    <filter id="soft" x="-20%" y="-20%" width="140%" height="140%">
      <feGaussianBlur stdDeviation="3"/>
    </filter>
  </defs>
  <rect x="12" y="12" width="240" height="240" rx="48" fill="#000" fill-opacity="0.35" filter="url(#soft)"/>
  <rect x="8" y="8" width="240" height="240" rx="48" fill="url(#ground)" stroke="{edge}" stroke-width="6"/>
"""


def eye_shape(cx, cy, half_w, half_h):
    """Almond outline: the upper lid arched more than the lower."""
    n = 60
    pts = []
    for i in range(n + 1):
        t = -1 + 2 * i / n
        pts.append((cx + half_w * t, cy - half_h * (1 - t * t) ** 0.85))
    for i in range(1, n):
        t = 1 - 2 * i / n
        pts.append((cx + half_w * t, cy + half_h * 0.82 * (1 - t * t) ** 0.9))
    return pts


def paint_icon():
    cx, cy, half_w, half_h, iris_r, edge_w = 128, 100, 96, 56, 38, 9
    stroke = [(44 + i * 168 / 40, 188 + 16 * math.sin(i / 40 * 2 * math.pi)) for i in range(41)]
    wheel = ["#EB1E1E", "#FF9600", "#FADC00", "#28B43C", "#1E78EB", "#9632C8"]
    slices = []
    for i, colour in enumerate(wheel):
        a0, a1 = math.radians(-90 + 60 * i), math.radians(-30 + 60 * i)
        x0, y0 = cx + iris_r * math.cos(a0), cy + iris_r * math.sin(a0)
        x1, y1 = cx + iris_r * math.cos(a1), cy + iris_r * math.sin(a1)
        slices.append(f'      <path d="M{cx},{cy} L{fmt(x0)},{fmt(y0)} A{iris_r},{iris_r} 0 0 1 {fmt(x1)},{fmt(y1)} Z" fill="{colour}"/>')
    lashes = []
    for t in (-0.55, -0.2, 0.2, 0.55):
        x = cx + half_w * t
        y = cy - half_h * (1 - t * t) ** 0.85
        lashes.append(f'  <line x1="{fmt(x)}" y1="{fmt(y)}" x2="{fmt(x + t * half_w * 0.18)}" y2="{fmt(y - half_h * 0.42)}"/>')
    outline = points(eye_shape(cx, cy, half_w, half_h))
    slices_text = "\n".join(slices)
    lashes_text = "\n".join(lashes)
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <title>Dwellpaint</title>
{tile("#FFFABE", "#F8D660", "#966E14")}  <defs>
    <linearGradient id="brush" x1="44" y1="0" x2="212" y2="0" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#E61E1E"/>
      <stop offset="1" stop-color="#1E6EEB"/>
    </linearGradient>
    <clipPath id="eye"><polygon points="{outline}"/></clipPath>
  </defs>
  <polyline points="{points(stroke)}" fill="none" stroke="url(#brush)" stroke-width="26" stroke-linecap="round" stroke-linejoin="round"/>
  <polygon points="{outline}" fill="#FFF"/>
  <g clip-path="url(#eye)">
    <g>
{slices_text}
    </g>
    <circle cx="{cx}" cy="{cy}" r="{iris_r}" fill="none" stroke="#0A286E" stroke-width="{fmt(edge_w * 0.45)}"/>
    <circle cx="{cx}" cy="{cy}" r="{fmt(iris_r * 0.42)}" fill="#000"/>
    <circle cx="{fmt(cx - iris_r * 0.35)}" cy="{fmt(cy - iris_r * 0.38)}" r="{fmt(iris_r * 0.2)}" fill="#FFF"/>
  </g>
  <polygon points="{outline}" fill="none" stroke="{INK}" stroke-width="{edge_w}" stroke-linejoin="round"/>
  <g stroke="{INK}" stroke-width="{fmt(edge_w * 0.8)}" stroke-linecap="round">
{lashes_text}
  </g>
</svg>
"""


def guide_icon():
    left = [(30, 92), (128, 110), (128, 214), (30, 196)]
    right = [(128, 110), (226, 92), (226, 196), (128, 214)]
    lines = []
    for i in range(5):
        y = 130 + i * 15
        lines.append(f'    <line x1="46" y1="{y - 12}" x2="112" y2="{y}"/>')
        lines.append(f'    <line x1="144" y1="{y}" x2="210" y2="{y - 12}"/>')
    # The question mark: a hook drawn as a thick stroke and a square dot.
    hook = "M99,52 C99,31 112,20 129,20 C147,20 159,31 159,47 C159,62 149,69 141,75 C132,82 128,86 128,97"
    dot = '<rect x="115" y="108" width="26" height="24" rx="3"/>'
    lines_text = "\n".join(lines)
    # Drawn large, shown a little smaller, so that its edge stays inside the tile.
    shrink = "translate(128,78) scale(0.8) translate(-128,-78)"
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <title>Dwellguide</title>
{tile("#78B9FF", "#1955C8", "#0A286E")}  <defs>
    <linearGradient id="mark" x1="0" y1="20" x2="0" y2="132" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFF05A"/>
      <stop offset="1" stop-color="#F5AA00"/>
    </linearGradient>
  </defs>
  <polygon points="{points(left + right[1:3])}" transform="translate(6,4)" fill="#000" fill-opacity="0.35" filter="url(#soft)"/>
  <g stroke="{INK}" stroke-width="5" stroke-linejoin="round">
    <polygon points="{points(left)}" fill="#FFF"/>
    <polygon points="{points(right)}" fill="#F6F6F0"/>
  </g>
  <g stroke="#96A0B4" stroke-width="4" stroke-linecap="round">
{lines_text}
  </g>
  <g transform="translate(5,6) {shrink}" fill="#000" stroke="#000" fill-opacity="0.43" stroke-opacity="0.43" filter="url(#soft)">
    <path d="{hook}" fill="none" stroke-width="38"/>
    {dot.replace("/>", ' stroke-width="12"/>')}
  </g>
  <g transform="{shrink}" fill="#3C2800" stroke="#3C2800">
    <path d="{hook}" fill="none" stroke-width="38"/>
    {dot.replace("/>", ' stroke-width="12" stroke-linejoin="round"/>')}
  </g>
  <g transform="{shrink}" fill="url(#mark)" stroke="url(#mark)">
    <path d="{hook}" fill="none" stroke-width="26"/>
    {dot.replace("/>", ' stroke="none"/>')}
  </g>
</svg>
"""


def render(svg, png, size):
    os.makedirs(os.path.dirname(png), exist_ok=True)
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", png, svg], check=True)
    print("wrote", os.path.relpath(png, ROOT), "%dx%d" % (size, size))


def main():
    try:
        subprocess.run(["rsvg-convert", "--version"], check=True, stdout=subprocess.DEVNULL)
    except (OSError, subprocess.CalledProcessError):
        sys.exit("rsvg-convert is missing (Debian: apt-get install librsvg2-bin)")
    icons = os.path.join(ROOT, "packaging", "icons")
    os.makedirs(icons, exist_ok=True)
    for name, draw in (("dwellpaint", paint_icon), ("dwellguide", guide_icon)):
        svg = os.path.join(icons, name + ".svg")
        with open(svg, "w", encoding="utf-8") as f:
            f.write(draw())
        print("wrote", os.path.relpath(svg, ROOT))
        for size in SIZES:
            render(svg, os.path.join(icons, "%dx%d" % (size, size), name + ".png"), size)
        render(svg, os.path.join(ROOT, "resources", "icons", name + ".png"), 256)
        render(svg, os.path.join(ROOT, "resources", "icons", name + "_48.png"), 48)


if __name__ == "__main__":
    main()
