#!/usr/bin/env python3
"""Writes the sprite and icon SVGs.

usage: sprites.py NOTO_ICONS_JSON OUT_DIR

The fish, bird, hibiscus, butterfly and chipmunk are Noto Emoji drawings,
recoloured and extended here; the morning glories are drawn here. The sprite viewBoxes have
the aspect ratio of the rectangle the game stretches the sprite into, and the
SVG is then rendered to the picture's own size without keeping the aspect, so
a sprite looks undistorted where it is drawn and not in the file itself.
"""
import json
import math
import os
import sys


def noto_body(icons, name):
    icon = icons["icons"][name]
    assert icon.get("width", icons.get("width")) == 128, name
    return icon["body"]


def edit(body, *pairs):
    """Replaces each old text with its new text; every old text must occur."""
    for old, new in pairs:
        if old not in body:
            raise SystemExit(f"edit: {old!r} not found")
        body = body.replace(old, new)
    return body


def svg(view, body, stretch=True):
    par = ' preserveAspectRatio="none"' if stretch else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" '
            'xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'viewBox="{view}"{par}>{body}</svg>\n')


def box(aspect, cx, y0, y1):
    """viewBox of the given width/height aspect around centre cx, y0..y1."""
    h = y1 - y0
    w = h * aspect
    return f"{cx - w / 2:.2f} {y0} {w:.2f} {h}"


# Drawn aspect ratios (game rectangle width / height).
ASPECT_FISH = 1.75      # 49x29 and 107x59
ASPECT_BIRD = 1.68      # 49x29 and 109x65
ASPECT_HIBISCUS = 107 / 73
ASPECT_BUTTERFLY = 111 / 75
ASPECT_SQUIRREL = 153 / 77
ASPECT_GLORIES = 105 / 77


def bird(icons, eye=1.0):
    # A white-eye: olive back, yellow throat, white eye-ring, dark bill.
    # eye > 1 enlarges the eye so that it survives at icon sizes.
    b = edit(noto_body(icons, "bird"),
             ('fill="#36b4e1"', 'fill="url(#birdBody)"'),
             ('fill="#026aa8"', 'fill="#5b7a1c"'),
             ('fill="#f97d23" d="M44.57', 'fill="#8a7d70" d="M44.57'),
             ('fill="#f97d23" d="M14.3', 'fill="#4a4038" d="M14.3'),
             ('<ellipse cx="32.19"',
              f'<g transform="translate(32.19 43.61) scale({eye}) translate(-32.19 -43.61)">'
              '<ellipse cx="32.19" cy="43.61" rx="7.2" ry="7.5" fill="#fff"/>'
              '<ellipse cx="32.19"'),
             ('rotate(-6.87 32.197 43.616)"/>', 'rotate(-6.87 32.197 43.616)"/></g>'))
    defs = ('<defs><linearGradient id="birdBody" x1="80" y1="25" x2="40" y2="100" '
            'gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="#6f9424"/>'
            '<stop offset=".45" stop-color="#9dbb30"/>'
            '<stop offset=".75" stop-color="#d6d84a"/>'
            '<stop offset="1" stop-color="#ece9a0"/>'
            '</linearGradient></defs>')
    return defs + b


def sprite_bird(icons):
    return svg(box(ASPECT_BIRD, 64, 19, 121), bird(icons))


def icon_bird(icons, eye=1.0):
    return svg("2 2 124 124", bird(icons, eye), stretch=False)


FISH_SPOTS = [(30, 55), (38, 50), (47, 47), (56, 45), (65, 46), (74, 49),
              (83, 53), (35, 62), (44, 57), (53, 54), (62, 53), (71, 55),
              (80, 59), (89, 62), (58, 61), (68, 62), (50, 64)]
FISH_FIN_SPOTS = [(62, 35), (70, 40)]


def fish(icons):
    # A stream trout: olive spotted back, pink flank, parr marks, pale belly.
    # Head at the left, as Noto draws it.
    body = edit(noto_body(icons, "fish"),
                ('<path fill="url(#SVGmL4tqcHE)" d="',
                 '<path id="fishBody" fill="url(#SVGmL4tqcHE)" d="'),
                ('stop-color="#1483bc"', 'stop-color="#4f5a26"'),
                ('stop-color="#1f8cc2"', 'stop-color="#6e7838"'),
                ('stop-color="#3ca4d3"', 'stop-color="#c49a86"'),
                ('stop-color="#62c2e8"', 'stop-color="#eea2a8"'),
                ('stop-color="#99d6ef"', 'stop-color="#faf0ea"'),
                ('<path fill="#1b65a6" d="M57.66', '<path fill="#5c6630" d="M57.66'),
                ('<path fill="#1b65a6" d="M48.93', '<path fill="#8a7a4e" d="M48.93'),
                ('fill="#e0ecf3"', 'fill="#f4cdd0"'))
    spots = "".join(f'<circle cx="{x}" cy="{y}" r="1.25"/>'
                    for x, y in FISH_SPOTS + FISH_FIN_SPOTS)
    # Parr marks shrink towards the tail.
    parr = "".join(f'<ellipse cx="{38 + 8.5 * i}" cy="75" rx="3.3" ry="{7 - 0.3 * i:.1f}"/>'
                   for i in range(7))
    extra = ('<clipPath id="fishClip"><use xlink:href="#fishBody"/></clipPath>'
             f'<g clip-path="url(#fishClip)" fill="#34402e" fill-opacity=".55">{parr}</g>'
             f'<g fill="#2a3018">{spots}</g>')
    # The eye and the gill line stay on top of the marks.
    marks_before = '<path fill="#262d33"'
    body = edit(body, (marks_before, extra + marks_before))
    # Stretched a quarter in length: a slimmer river fish.
    g = f'<g transform="translate(64 0) scale(1.25 1) translate(-64 0)">{body}</g>'
    return svg(box(ASPECT_FISH, 64, 25, 111), g)


def sprite_hibiscus(icons):
    # Red, with a bud on its own stalk at the right.
    body = edit(noto_body(icons, "hibiscus"),
                ('fill="#ea4b8d"', 'fill="#df2a2c"'),
                ('fill="#c10375"', 'fill="#9e1019"'))
    bud = ('<path d="M113 106C128 98 141 86 148 66" fill="none" stroke="#2e7e31" '
           'stroke-width="3.2" stroke-linecap="round"/>'
           '<g transform="translate(149 66) rotate(22)">'
           '<path d="M0 0C-10-5-10-24 0-38C10-24 10-5 0 0Z" fill="#df2a2c"/>'
           '<path d="M-1-3C-6-15-3-28 0-37" fill="none" stroke="#9e1019" stroke-width="1.6"/>'
           '<path d="M3-6C5-18 3-28 0-37" fill="none" stroke="#f0605a" stroke-width="1.2"/>'
           '<path d="M-8-1C-9-11-5-16-2-19L0-8L2-19C5-16 9-11 8-1C4 4-4 4-8-1Z" fill="#5b9922"/>'
           '<path d="M-2-2L0-8L2-2" fill="none" stroke="#2e7e31" stroke-width="1"/>'
           '</g>')
    return svg(box(ASPECT_HIBISCUS, 88.7, 3, 124), body + bud)


BLUES = {"#4bdaff": "#6f9cf4", "#3ed4ff": "#6290f0", "#46d8ff": "#6896f2",
         "#3ad2ff": "#5c8aee", "#25c8ff": "#4a78e4", "#11bfff": "#3a66da",
         "#07baff": "#305cd2", "#00b7ff": "#2a54cc", "#11a3fc": "#1f3fa8",
         "#2fc0fd": "#4470dc", "#0ca1fb": "#2448b4"}
# One band runs down each side, across the fore- and the hindwing.
BAND_RIGHT = "M97 24Q91 62 86 108"
BAND_LEFT = "M31 40Q37 72 47 108"
WINGS = {"SVGLTwj0fTp": BAND_RIGHT, "SVGYapZuRKk": BAND_RIGHT,
         "SVGA70vqd8Q": BAND_LEFT, "SVGzi687cMs": BAND_LEFT}


def sprite_butterfly(icons):
    # Blue with a white band across each wing, turned to fly head first left.
    body = noto_body(icons, "butterfly")
    body = edit(body, *[(f'"{a}"', f'"{b}"') for a, b in BLUES.items()])
    bands = ""
    for grad, line in WINGS.items():
        body = edit(body, (f'<path fill="url(#{grad})"', f'<path id="w{grad}" fill="url(#{grad})"'))
        bands += (f'<clipPath id="c{grad}"><use xlink:href="#w{grad}"/></clipPath>'
                  f'<path clip-path="url(#c{grad})" d="{line}" stroke="#fff" '
                  'stroke-width="8" fill="none"/>')
    # The bands go right after the last wing fill, under veins, body and dots.
    last = '<path fill="#2448b4"'
    body = edit(body, (last, bands + last))
    g = f'<g transform="rotate(-90 64 64)">{body}</g>'
    return svg(box(ASPECT_BUTTERFLY, 62, 1, 127), g)


# Coloured-pencil look: diagonal paper-white streaks over the colours and a
# soft brown outline on every shape.
PENCIL = ('<filter id="pencil" x="-10%" y="-10%" width="120%" height="120%">'
          '<feTurbulence type="fractalNoise" baseFrequency="1.1 0.09" numOctaves="2" seed="7"/>'
          '<feColorMatrix type="matrix" values="0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 -1.8 0 0 0 .8"/>'
          '<feComposite in2="SourceAlpha" operator="in" result="streaks"/>'
          '<feMerge><feMergeNode in="SourceGraphic"/><feMergeNode in="streaks"/></feMerge>'
          '</filter>')


def sprite_squirrel(icons):
    body = noto_body(icons, "chipmunk")
    drawn = (f'<g transform="rotate(-35 64 64)" filter="url(#pencil)">'
             f'<g transform="rotate(35 64 64)" stroke="#5b3b2e" stroke-width=".7" '
             f'stroke-opacity=".55">{body}</g></g>')
    return svg(box(ASPECT_SQUIRREL, 64, 16, 122), PENCIL + drawn)


# Morning glories (drawn here): colour name -> (rim, limb, light midribs).
GLORY_COLOURS = {"purple": ("#4e1d8c", "#7a3cc4", "#c6a4ee"),
                 "blue": ("#2c68b8", "#5aa6e6", "#cfe8fb"),
                 "pink": ("#b02c6a", "#e4609c", "#f8c6dc")}
# (colour, centre x, centre y, radius, tilt as y scale, rotation)
GLORIES = [("purple", 44, 44, 25, 1.0, 0), ("blue", 100, 36, 21, 0.85, -20),
           ("pink", 88, 80, 18, 0.8, 25)]
# Heart-shaped leaves: (x, y, size, rotation)
LEAVES = [(16, 78, 17, -50), (66, 72, 15, 15), (119, 64, 13, 60),
          (72, 17, 13, -10), (28, 18, 12, -70), (113, 87, 10, 130)]
VINE = "M4 96C20 88 30 76 44 70S70 60 80 58S110 48 128 58"


def glory_shape():
    # A round corolla with five shallow lobes, as a closed polygon.
    pts = []
    for i in range(90):
        a = 2 * math.pi * i / 90
        r = 1 - 0.06 * (1 - math.cos(5 * a)) / 2
        pts.append(f"{r * math.sin(a):.3f} {-r * math.cos(a):.3f}")
    return "M" + "L".join(pts) + "Z"


def morning_glories():
    shape = glory_shape()
    defs = ['<linearGradient id="leaf" x1="0" y1="-1" x2="0" y2=".4">'
            '<stop offset="0" stop-color="#6fb442"/><stop offset="1" stop-color="#2f7a26"/>'
            '</linearGradient>']
    for name, (rim, limb, light) in GLORY_COLOURS.items():
        defs.append(f'<radialGradient id="g{name}" cx="0" cy="0" r="1" gradientUnits="userSpaceOnUse">'
                    '<stop offset="0" stop-color="#fffbe6"/><stop offset=".2" stop-color="#ffffff"/>'
                    f'<stop offset=".36" stop-color="{light}"/><stop offset=".7" stop-color="{limb}"/>'
                    f'<stop offset="1" stop-color="{rim}"/></radialGradient>')
    parts = ["<defs>" + "".join(defs) + "</defs>",
             f'<path d="{VINE}" fill="none" stroke="#4d8a2a" stroke-width="2.2" stroke-linecap="round"/>']
    for x, y, size, rot in LEAVES:
        parts.append(f'<g transform="translate({x} {y}) rotate({rot}) scale({size})">'
                     '<path d="M0 .25C-.3 .55-1 .35-.9-.15C-.8-.6-.25-.75 0-1.1'
                     'C.25-.75.8-.6.9-.15C1 .35.3 .55 0 .25Z" fill="url(#leaf)"/>'
                     '<path d="M0 .2L0-.95" stroke="#9fd07a" stroke-width=".05" fill="none"/></g>')
    for name, x, y, r, tilt, rot in GLORIES:
        rim, _, light = GLORY_COLOURS[name]
        rays = "".join(f'<path d="M0-.22L0-.96" transform="rotate({72 * k})"/>' for k in range(5))
        parts.append(f'<g transform="translate({x} {y}) rotate({rot}) scale({r} {r * tilt})">'
                     f'<path d="{shape}" fill="url(#g{name})" stroke="{rim}" stroke-width=".03"/>'
                     f'<g stroke="{light}" stroke-width=".08" stroke-linecap="round" opacity=".8">{rays}</g>'
                     '<circle r=".13" fill="#fff6c8"/><circle r=".05" fill="#e8d25a"/></g>')
    return svg(box(ASPECT_GLORIES, 68, 0, 100), "".join(parts))


def main():
    icons = json.load(open(sys.argv[1]))
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    files = {
        "bird.svg": sprite_bird(icons),
        "bird_icon.svg": icon_bird(icons),
        "bird_icon_small.svg": icon_bird(icons, eye=1.6),
        "fish_left.svg": fish(icons),
        "hibiscus.svg": sprite_hibiscus(icons),
        "butterfly.svg": sprite_butterfly(icons),
        "squirrel.svg": sprite_squirrel(icons),
        "morning_glories.svg": morning_glories(),
    }
    for name, text in files.items():
        with open(os.path.join(out, name), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
