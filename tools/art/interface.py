"""Interface art at the 1080 x 1920 reference (6 px outline), the play background and the
digit sheets. Canvases are fixed sizes with the origin at the bottom-left, y up."""
import math

from svgkit import FONT, GOLD, OUTLINE, Drawing, Tone, WHITE, fmt, pt, words

ORANGE = Tone(28, 0.95, 0.56)
YELLOW = Tone(44, 0.98, 0.58)
SKY = Tone(200, 0.78, 0.58)
MUTED = Tone(210, 0.25, 0.62)
WARM = Tone(36, 0.85, 0.82)


def fixed(w, h, stroke=6):
    return Drawing(stroke=stroke), (0, 0, w, h)


def out(d, canvas, title, **meta):
    return d.svg(canvas, title), {".sprite.json": meta} if meta else {}


def arc_path(cx, cy, r, a0, a1):
    """Arc from angle a0 to a1 (degrees, y up, clockwise when a1 < a0)."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if abs(a1 - a0) > 180 else 0
    sweep = 1 if a1 < a0 else 0  # SVG sweep is clockwise on screen
    return "M%s A%s %s 0 %d %d %s" % (pt(x0, y0), fmt(r), fmt(r), large, sweep, pt(x1, y1))


def outlined_stroke(d, path, width, colour):
    d.raw('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
          'stroke-linejoin="round"/><path d="%s" fill="none" stroke="%s" stroke-width="%s" '
          'stroke-linecap="round" stroke-linejoin="round"/>'
          % (path, OUTLINE, fmt(width + 12), path, colour, fmt(width)))


def round_button(d, size, tone):
    c = size / 2
    d.circle(c, c - 3, c - 5, tone.dark, solid=False)
    d.circle(c, c + 2, c - 8, tone, solid=False)
    d.raw('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" opacity="0.35"/>'
          % (fmt(c - size * 0.12), fmt(-(c + size * 0.24)), fmt(size * 0.2), fmt(size * 0.1)))
    return c


def btn_rotate():
    d, canvas = fixed(200, 200)
    c = round_button(d, 200, ORANGE)
    path = arc_path(c, c + 2, 46, 150, -120)
    outlined_stroke(d, path, 18, "#ffffff")
    ax, ay = c + 46 * math.cos(math.radians(-120)), c + 2 + 46 * math.sin(math.radians(-120))
    head = [(ax - 4, ay + 22), (ax - 4, ay - 22), (ax - 30, ay)]
    d.shape(head, "#ffffff", r=4)
    return out(d, canvas, "rotate button")


def speaker(d, c, muted):
    body = [(c - 44, c - 18), (c - 22, c - 18), (c + 6, c - 42), (c + 6, c + 42), (c - 22, c + 18),
            (c - 44, c + 18)]
    d.shape(body, "#ffffff", r=6)
    if muted:
        for s in (1, -1):
            outlined_stroke(d, "M%s L%s" % (pt(c + 18, c + 20 * s), pt(c + 50, c - 20 * s)), 10,
                            "#ffffff")
    else:
        outlined_stroke(d, arc_path(c + 6, c, 24, 40, -40), 9, "#ffffff")
        outlined_stroke(d, arc_path(c + 6, c, 44, 45, -45), 9, "#ffffff")


def phone(d, c, crossed):
    d.rect(c - 26, c - 44, 52, 88, "#ffffff", r=12)
    d.rect(c - 16, c - 28, 32, 54, SKY.shifted(0.18), r=4, stroke=4)
    d.circle(c, c - 36, 4, SKY.dark, stroke=0)
    if crossed:
        outlined_stroke(d, "M%s L%s" % (pt(c - 48, c + 48), pt(c + 48, c - 48)), 10, "#ff5a4f")
    else:
        for s in (1, -1):
            outlined_stroke(d, "M%s Q%s %s Q%s %s" % (
                pt(c + s * 38, c + 22), pt(c + s * 46, c + 11), pt(c + s * 38, c),
                pt(c + s * 30, c - 11), pt(c + s * 38, c - 22)), 6, "#ffffff")


def switch_button(kind, on):
    d, canvas = fixed(160, 160)
    c = round_button(d, 160, SKY if on else MUTED)
    (speaker if kind == "sound" else phone)(d, c, not on)
    return out(d, canvas, "%s %s" % (kind, "on" if on else "off"))


def language_button():
    """The settings' language button: the mark of the language the game is in."""
    d, canvas = fixed(160, 160)
    c = round_button(d, 160, ORANGE)
    mark = words("中", "EN")
    d.text(c, c - 20, mark, 62 if len(mark) == 1 else 54, stroke_w=10)
    return out(d, canvas, "language button")


def touch_hint():
    d, canvas = fixed(220, 220)
    skin = Tone(28, 0.85, 0.82)
    arrow = "M%s L%s" % (pt(40, 192), pt(180, 192))
    outlined_stroke(d, arrow, 8, "#ffffff")
    for s, x in ((1, 34), (-1, 186)):
        d.shape([(x, 192), (x + s * 24, 206), (x + s * 24, 178)], "#ffffff", r=3)
    d.shape([(84, 8, 20), (168, 8, 20), (176, 92, 22), (80, 96, 20)], skin, r=20)
    for x in (128, 150):
        d.shape([(x - 4, 70), (x + 18, 70), (x + 18, 112), (x - 4, 112)], skin, r=11)
    d.shape([(96, 80), (124, 80), (124, 166), (96, 166)], skin, r=14)
    d.shape([(62, 50), (92, 70), (86, 98), (56, 74)], skin, r=14)
    d.raw('<ellipse cx="110" cy="-152" rx="7" ry="4" fill="#ffffff" opacity="0.7"/>')
    return out(d, canvas, "touch hint")


def aline():
    w, h = 64, 256
    d, canvas = fixed(w, h)
    d.raw('<rect x="6" y="-256" width="52" height="256" fill="#ffffff" opacity="0.22"/>')
    for x in (6, 58):
        d.raw('<line x1="%d" y1="-256" x2="%d" y2="0" stroke="#ffffff" stroke-width="6" '
              'stroke-dasharray="18 12" opacity="0.85"/>' % (x, x))
    return out(d, canvas, "guide line", pivot=[0, 1], border=[8, 8, 8, 8])


def coin():
    d, canvas = fixed(96, 96)
    d.circle(48, 45, 41, GOLD.shifted(-0.12), solid=False)
    d.circle(48, 50, 38, GOLD, solid=False)
    d.circle(48, 50, 25, GOLD.shifted(0.12), stroke=4, solid=False)
    d.text(48, 36, "$", 38, fill=GOLD.shifted(-0.15).main, stroke_w=0)
    d.raw('<ellipse cx="34" cy="-66" rx="9" ry="5" fill="#ffffff" opacity="0.6"/>')
    return out(d, canvas, "gold coin")


def slice_box(w, h, tone, border, title, radius):
    d, canvas = fixed(w, h)
    d.rect(5, 3, w - 10, h - 8, tone.dark, r=radius)
    d.rect(5, 9, w - 10, h - 14, tone, r=radius)
    d.raw('<rect x="%d" y="%d" width="%d" height="10" rx="5" fill="#ffffff" opacity="0.4"/>'
          % (radius, -(h - 22), w - 2 * radius))
    return out(d, canvas, title, border=[border] * 4)


def focus_frame():
    """The highlight around the control the keys or a gamepad stand on: a warm yellow ring with
    the dark outline and a soft orange glow outside it, sliced so that it fits any control. The
    game draws it 26 px outside the control's rectangle, where the ring's inner edge lies."""
    w = h = 192
    d, canvas = fixed(w, h)
    d.defs.append('<filter id="focusglow" x="-20%" y="-20%" width="140%" height="140%">'
                  '<feGaussianBlur stdDeviation="5"/></filter>')

    def ring(inset, width, colour, extra=""):
        d.raw('<rect x="%d" y="-%d" width="%d" height="%d" rx="%d" fill="none" stroke="%s" '
              'stroke-width="%d"%s/>' % (inset, h - inset, w - 2 * inset, h - 2 * inset, 64 - inset,
                                         colour, width, extra))

    ring(18, 36, ORANGE.main, ' opacity="0.9" filter="url(#focusglow)"')
    ring(18, 28, OUTLINE)
    ring(18, 16, YELLOW.main)
    ring(15, 4, YELLOW.light)
    return out(d, canvas, "focus highlight", border=[72, 72, 72, 72])


def white():
    d, canvas = fixed(16, 16)
    d.raw('<rect width="16" height="16" y="-16" fill="#ffffff"/>')
    return out(d, canvas, "white")


def radial_ring():
    d, canvas = fixed(256, 256)
    d.raw('<circle cx="128" cy="-128" r="110" fill="none" stroke="%s" stroke-width="36"/>'
          '<circle cx="128" cy="-128" r="110" fill="none" stroke="#ffffff" stroke-width="24"/>'
          % OUTLINE)
    return out(d, canvas, "radial ring")


def cloud():
    d, canvas = fixed(260, 140)
    body = "".join('<circle cx="%d" cy="%d" r="%d"/>' % c
                   for c in ((70, -54, 42), (124, -76, 52), (186, -60, 42), (130, -44, 42)))
    base = '<rect x="30" y="-44" width="200" height="34" rx="17"/>'
    d.raw('<g fill="none" stroke="%s" stroke-opacity="0.3" stroke-width="10">%s%s</g>'
          '<g fill="#dcefff">%s%s</g><g fill="#ffffff" transform="translate(0 -8)">%s</g>'
          % (OUTLINE, body, base, body, base, body))
    return out(d, canvas, "cloud")


def background():
    w, h = 720, 1280
    d, canvas = fixed(w, h)
    d.defs.append('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
                  '<stop offset="0" stop-color="#4fb4f0"/><stop offset="0.7" stop-color="#a8dcff"/>'
                  '<stop offset="1" stop-color="#d8f1ff"/></linearGradient>')
    d.raw('<rect x="0" y="-1280" width="720" height="1280" fill="url(#sky)"/>')
    for cx, cy, r, op in ((150, 1120, 1.0, 0.9), (560, 980, 0.8, 0.8), (300, 760, 0.7, 0.6),
                          (620, 560, 0.6, 0.55), (90, 470, 0.55, 0.5)):
        blobs = "".join('<circle cx="%s" cy="%s" r="%s"/>' % (fmt(cx + x * r), fmt(-(cy + y * r)),
                                                             fmt(rr * r))
                        for x, y, rr in ((-60, 0, 46), (0, 20, 60), (64, 4, 46), (4, -16, 50)))
        d.raw('<g fill="#ffffff" opacity="%s">%s</g>' % (fmt(op), blobs))
    hills = (("#8fd4a8", 250, ((0, 200), (180, 260), (380, 210), (560, 280), (720, 230))),
             ("#6cc48e", 150, ((0, 150), (140, 120), (330, 180), (520, 130), (720, 170))))
    for colour, _, crest in hills:
        ridge = "M%s " % pt(*crest[0])
        for (x0, y0), (x1, y1) in zip(crest, crest[1:]):
            ridge += "C%s %s %s " % (pt((x0 + x1) / 2, y0), pt((x0 + x1) / 2, y1), pt(x1, y1))
        # Only the ridge is outlined: the picture is laid side by side (and below itself) behind
        # the pulled-back result view, where an outline along its edges would draw seams.
        d.raw('<path d="M0,0 L%s L720,0 Z" fill="%s"/>' % (ridge[1:], colour))
        d.raw('<path d="%s" fill="none" stroke="%s" stroke-opacity="0.2" stroke-width="4"/>'
              % (ridge, OUTLINE))
    return out(d, canvas, "play background")


# -- digit sheets ---------------------------------------------------------------------------

def digit_sheet(glyphs, fw, fh, size, baseline, fill, outline, width, under=None):
    w = fw * len(glyphs)
    d, canvas = fixed(w, fh)
    frames = []
    for i, g in enumerate(glyphs):
        cx = i * fw + fw / 2
        if g:
            text = ('<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="bold" '
                    'text-anchor="middle" fill="%s" stroke="%s" stroke-width="%s" '
                    'stroke-linejoin="round" paint-order="stroke">%s</text>')
            if under:
                d.raw(text % (fmt(cx), fmt(-baseline), FONT, fmt(size), fill, OUTLINE,
                              fmt(under), g))
            d.raw(text % (fmt(cx), fmt(-baseline), FONT, fmt(size), fill, outline, fmt(width), g))
        frames.append({"rect": [i * fw, 0, fw, fh], "pivot": [0.5, 0.5]})
    return d.svg(canvas, "digits"), {".sheet.json": {"frames": frames}}


def build():
    digits = [str(k) for k in range(10)]
    art = {
        "Sprites/Btn_Rotate": btn_rotate(),
        "Sprites/touch_hint": touch_hint(),
        "Sprites/aline": aline(),
        "Sprites/Btn_Sound": switch_button("sound", True),
        "Sprites/Btn_Sound02": switch_button("sound", False),
        "Sprites/Btn_Shake_01": switch_button("shake", True),
        "Sprites/Btn_Shake_02": switch_button("shake", False),
        "Sprites/Btn_Language": language_button(),
        "Sprites/Icon_Diamond": coin(),
        "Sprites/panel": slice_box(200, 200, WARM, 60, "panel", 30),
        "Sprites/btn_yellow": slice_box(400, 140, YELLOW, 60, "primary button", 40),
        "Sprites/btn_blue": slice_box(400, 140, SKY, 60, "secondary button", 40),
        "Sprites/white": white(),
        "Sprites/focusFrame": focus_frame(),
        "Sprites/radial_ring": radial_ring(),
        "Sprites/bg": background(),
        "Sprites/cloud": cloud(),
        "fonts/Number_377\u00d747": digit_sheet(digits + [",", ":", "-", "+"], 40, 56, 54, 9,
                                                  GOLD.light, OUTLINE, 7),
        "fonts/Number_329\u00d737": digit_sheet(digits, 32, 44, 42, 8, "#ffffff", OUTLINE, 6),
        "fonts/Number_Round": digit_sheet(digits, 60, 80, 74, 15, "#ffffff", ORANGE.main, 11,
                                          under=15),
    }
    return art
