"""Art of the versus match at the 1080 x 1920 reference (6 px outline): the play screen's turn
banners, countdown clocks, round counter and top bar, the rank icons, the win and lose
screens with their rows, buttons, purse and confetti, and the emote menu, bubbles and faces.
Canvases are fixed sizes with the origin at the bottom-left, y up."""
import math

from svgkit import GOLD, OUTLINE, Tone, fitted, fmt, pt, words
from interface import ORANGE, SKY, WARM, YELLOW, fixed, out, outlined_stroke, round_button

BLUE = Tone(205, 0.80, 0.52)
NAVY = Tone(248, 0.30, 0.30)  # deep plum-navy wells behind digits and white text
LOSE = Tone(2, 0.78, 0.55)
CREAM = Tone(40, 0.90, 0.90)
ICE = Tone(200, 0.80, 0.88)
SKIN = Tone(45, 0.98, 0.62)  # emote faces
TEAR = Tone(200, 0.90, 0.66)
CONFETTI = ("#ff5d73", "#ffd23f", "#4fb4f0", "#7ed957", "#ff8fd0", "#ff9f43")


def label(d, x, y, s, size, fill="#ffffff", width=None, shadow=True, room=None):
    """Chunky outlined text: a dark drop under a fill with a dark outline; (x, y) is the
    middle of the baseline. English words longer than `room` pixels are set smaller."""
    w = width if width is not None else max(8, size * 0.16)
    fit = fitted(s, size, room)
    y, size = y + (size - fit) * 0.36, fit
    if shadow:
        d.text(x, y - size * 0.06, s, size, fill=OUTLINE, stroke_w=w)
    d.text(x, y, s, size, fill=fill, stroke_w=w)


def gloss(d, x, y, w, h, opacity=0.4):
    """The white highlight strip near the top of a shape (x, y is its bottom-left)."""
    d.raw('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="#ffffff" opacity="%s"/>'
          % (fmt(x), fmt(-(y + h)), fmt(w), fmt(h), fmt(h / 2), fmt(opacity)))


def slab(d, x, y, w, h, tone, r, lip=8):
    """A raised, two-tone rounded box: a dark base showing below a shaded face."""
    d.rect(x, y, w, h, tone.dark, r=r)
    d.rect(x, y + lip, w, h - lip, tone, r=r)


def star_points(cx, cy, r_out, r_in, n=5, turn=90):
    pts = []
    for i in range(2 * n):
        a = math.radians(turn + i * 180.0 / n)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(d, cx, cy, r, fill=GOLD, stroke=None):
    d.shape(star_points(cx, cy, r, r * 0.48), fill, r=r * 0.08, stroke=stroke)


def mirrored(d, width):
    """Wraps everything drawn so far in a left-right mirror of a `width`-wide canvas."""
    d.items = ['<g transform="translate(%s 0) scale(-1 1)">' % fmt(width)] + d.items + ["</g>"]


# -- play screen ----------------------------------------------------------------------------

def ribbon(d, x0, x1, yb, h, tone, bend=0.0, tail=70, drop=26):
    """A banner across x0..x1 whose band bottom is at yb, with folded tails behind both ends;
    `bend` lifts the middle (positive) or sags it (negative)."""
    mid = (x0 + x1) / 2
    for s, xe in ((-1, x0), (1, x1)):
        xo = xe + s * tail
        back = [(xe, yb - drop), (xo, yb - drop), (xo - s * 28, yb - drop + h * 0.42),
                (xo, yb - drop + h * 0.84), (xe, yb - drop + h * 0.84)]
        if s < 0:
            back = back[::-1]
        d.shape(back, tone.dark, r=6)
        # The fold where the band turns back into its tail, hanging below the band's end.
        fold = [(xe, yb + 4), (xe, yb - drop), (xe - s * drop, yb + 4)]
        if s < 0:
            fold = fold[::-1]
        d.shape(fold, Tone(tone.h, tone.s, max(0.1, tone.l - 0.26)), r=2)
    # The band is a curved strip: the same arch on top and bottom.
    top, bot = yb + h, yb
    path = ("M%s Q%s %s L%s Q%s %s Z"
            % (pt(x0, bot), pt(mid, bot + 2 * bend), pt(x1, bot), pt(x1, top),
               pt(mid, top + 2 * bend), pt(x0, top)))
    gid = d.shade(tone, 0.28, 0.78)
    d.raw('<path d="%s" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>'
          % (path, gid, OUTLINE))
    d.raw('<path d="M%s Q%s %s" fill="none" stroke="#ffffff" stroke-width="9" '
          'stroke-linecap="round" opacity="0.45"/>'
          % (pt(x0 + 40, top - 18), pt(mid, top - 18 + 2 * bend), pt(x1 - 40, top - 18)))


def turn_banner(text, tone):
    w, h = 600, 160
    d, canvas = fixed(w, h)
    ribbon(d, 70, 530, 36, 104, tone, tail=62, drop=28)
    label(d, 300, 64, text, 64, room=420)
    return out(d, canvas, "turn banner " + text)


def clock(tone):
    w, h = 240, 260
    d, canvas = fixed(w, h)
    cx, cy, r = 120, 112, 98
    for s in (-1, 1):  # bells, tilted outwards, on short posts
        bx, by = cx + s * 62, cy + 84
        d.raw('<g transform="translate(%s %s) rotate(%d)">'
              '<rect x="-6" y="-6" width="12" height="22" rx="4" fill="%s" stroke="%s" '
              'stroke-width="5"/>'
              '<path d="M-34,0 A34 34 0 0 1 34,0 Z" fill="%s" stroke="%s" stroke-width="6" '
              'stroke-linejoin="round"/><circle cx="0" cy="-38" r="7" fill="%s" stroke="%s" '
              'stroke-width="4"/></g>'
              % (fmt(bx), fmt(-by), s * 32, tone.dark, OUTLINE, d.shade(tone), OUTLINE,
                 tone.light, OUTLINE))
    for s in (-1, 1):  # feet
        d.shape([(cx + s * 54, cy - 86), (cx + s * 78, cy - 108), (cx + s * 62, cy - 112),
                 (cx + s * 40, cy - 92)][::s], tone.dark, r=6, stroke=5)
    d.rect(cx - 12, cy + r - 4, 24, 22, tone.dark, r=6, stroke=5)
    d.circle(cx, cy + r + 22, 12, tone, stroke=5, solid=False)
    d.circle(cx, cy - 5, r, tone.dark, solid=False)
    d.circle(cx, cy, r, tone, solid=False)
    d.circle(cx, cy, 76, "#ffffff", stroke=5, solid=False)
    d.raw('<circle cx="%s" cy="%s" r="70" fill="none" stroke="%s" stroke-width="5" '
          'opacity="0.35"/>' % (fmt(cx), fmt(-cy), tone.main))
    for i in range(12):
        a = math.radians(90 - i * 30)
        big = i % 3 == 0
        r0, r1 = (58, 70) if big else (63, 69)
        d.raw('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%d" '
              'stroke-linecap="round"/>'
              % (fmt(cx + r0 * math.cos(a)), fmt(-(cy + r0 * math.sin(a))),
                 fmt(cx + r1 * math.cos(a)), fmt(-(cy + r1 * math.sin(a))), OUTLINE,
                 6 if big else 4))
    d.raw('<ellipse cx="%s" cy="%s" rx="30" ry="14" fill="#ffffff" opacity="0.55" '
          'transform="rotate(-30 %s %s)"/>'
          % (fmt(cx - 56), fmt(-(cy + 62)), fmt(cx - 56), fmt(-(cy + 62))))
    return out(d, canvas, "countdown clock")


def round_panel(w=460, well_x=140, well_w=140, tone=YELLOW, title="round counter"):
    """"第 __ 回合" on a slab, the digits' dark well `well_w` wide from `well_x`."""
    h = 130
    d, canvas = fixed(w, h)
    slab(d, 5, 5, w - 10, h - 12, tone, 50, lip=10)
    gloss(d, 40, h - 36, w - 80, 12)
    d.rect(well_x, 22, well_w, 88, NAVY, r=22, stroke=5)
    d.raw('<rect x="%d" y="-104" width="%d" height="16" rx="8" fill="#ffffff" opacity="0.14"/>'
          % (well_x + 8, well_w - 16))
    # English reads "Round [N]": the word before the digits, nothing after them.
    before, after = words(("第", "回合"), ("Round", ""))
    if after:
        label(d, well_x - 62, 42, before, 60)
        label(d, well_x + well_w + 88, 42, after, 60)
    else:
        label(d, (well_x + 8) / 2, 44, before, 52, room=well_x - 30)
        star(d, (well_x + well_w + w - 5) / 2, h / 2 + 4, 26, GOLD)
    return out(d, canvas, title)


def up_bar():
    w, h = 1080, 280
    d, canvas = fixed(w, h)
    split = 540
    for tone, xs in ((ORANGE, (-10, split + 40, split - 40, -10)),
                     (BLUE, (split + 40, w + 10, w + 10, split - 40))):
        pts = [(xs[0], h + 10), (xs[1], h + 10), (xs[2], 20), (xs[3], 20)]
        gid = d.shade(tone, 0.6, 0.86)
        d.raw('<path d="M%s L%s L%s L%s Z" fill="%s"/>' % (pt(*pts[0]), pt(*pts[1]),
                                                            pt(*pts[2]), pt(*pts[3]), gid))
    # Soft diagonal stripes give the bar a little texture.
    stripes = "".join('<path d="M%s L%s L%s L%s Z"/>' % (pt(x, h), pt(x + 40, h),
                                                         pt(x - 60, 20), pt(x - 100, 20))
                      for x in range(40, w + 120, 120))
    d.raw('<g fill="#ffffff" opacity="0.08">%s</g>' % stripes)
    d.raw('<path d="M%s L%s" stroke="%s" stroke-width="10" stroke-linecap="round"/>'
          % (pt(split + 40, h), pt(split - 40, 20), OUTLINE))
    d.raw('<rect x="0" y="-26" width="%d" height="8" fill="#ffffff" opacity="0.3"/>' % w)
    d.raw('<path d="M-6,%s L%s" stroke="%s" stroke-width="8"/>'
          % (fmt(-20), pt(w + 6, 20), OUTLINE))
    return out(d, canvas, "top bar")


def vs_badge(size=170):
    """The VS badge, `size` pixels square (170 on the match's top bar)."""
    k = size / 170.0
    d, canvas = fixed(size, size)
    c = 85 * k
    d.shape(star_points(c, c - 4 * k, 80 * k, 62 * k, n=12, turn=0), GOLD.dark, r=4 * k)
    d.shape(star_points(c, c + 2 * k, 80 * k, 62 * k, n=12, turn=0), GOLD, r=4 * k)
    d.circle(c, c + 2 * k, 52 * k, Tone(275, 0.62, 0.55), stroke=5, solid=False)
    label(d, c, c - 22 * k, "VS", 64 * k, width=10 * k)
    return out(d, canvas, "vs badge")


def name_plate(tone):
    w, h = 330, 80
    d, canvas = fixed(w, h)
    slab(d, 5, 5, w - 10, h - 10, tone, 32, lip=7)
    gloss(d, 30, h - 24, w - 60, 8, 0.35)
    return out(d, canvas, "name plate", border=[40, 30, 40, 30])


def trophy(d, cx, cy, s):
    """A small gold cup centred on (cx, cy), s pixels tall."""
    k = s / 60.0
    for side in (-1, 1):
        d.raw('<path d="M%s C%s %s %s" fill="none" stroke="%s" stroke-width="%s" '
              'stroke-linecap="round"/>'
              % (pt(cx + side * 14 * k, cy + 20 * k), pt(cx + side * 34 * k, cy + 22 * k),
                 pt(cx + side * 30 * k, cy), pt(cx + side * 10 * k, cy - 4 * k), OUTLINE,
                 fmt(12 * k)))
        d.raw('<path d="M%s C%s %s %s" fill="none" stroke="%s" stroke-width="%s" '
              'stroke-linecap="round"/>'
              % (pt(cx + side * 14 * k, cy + 20 * k), pt(cx + side * 34 * k, cy + 22 * k),
                 pt(cx + side * 30 * k, cy), pt(cx + side * 10 * k, cy - 4 * k), GOLD.main,
                 fmt(5 * k)))
    d.shape([(cx - 22 * k, cy + 26 * k), (cx + 22 * k, cy + 26 * k), (cx + 16 * k, cy - 2 * k),
             (cx + 4 * k, cy - 10 * k), (cx - 4 * k, cy - 10 * k), (cx - 16 * k, cy - 2 * k)],
            GOLD, r=6 * k, stroke=4)
    d.rect(cx - 5 * k, cy - 20 * k, 10 * k, 12 * k, GOLD.dark, r=2, stroke=4)
    d.rect(cx - 16 * k, cy - 29 * k, 32 * k, 10 * k, GOLD, r=3, stroke=4)
    star(d, cx, cy + 10 * k, 8 * k, "#ffffff", stroke=0)


def score_plate():
    w, h = 250, 70
    d, canvas = fixed(w, h)
    d.rect(5, 5, w - 10, h - 10, NAVY, r=30)
    d.raw('<rect x="60" y="-58" width="160" height="8" rx="4" fill="#ffffff" opacity="0.16"/>')
    d.circle(38, 35, 30, Tone(275, 0.62, 0.55), stroke=5, solid=False)
    trophy(d, 38, 36, 44)
    return out(d, canvas, "score plate")


# -- rank icons -----------------------------------------------------------------------------

BRONZE = Tone(24, 0.62, 0.52)
SILVER = Tone(212, 0.30, 0.74)
EMERALD = Tone(150, 0.62, 0.48)
SAPPHIRE = Tone(214, 0.80, 0.56)
AMETHYST = Tone(276, 0.62, 0.58)
ROYAL = Tone(300, 0.62, 0.55)

# tier icon -> (metal, shape, emblem, pips, wings, crown)
RANKS = {
    1: (BRONZE, "round", "star", 1, False, False),
    2: (BRONZE, "shield", "star", 2, False, False),
    3: (SILVER, "round", "star", 1, False, False),
    4: (SILVER, "shield", "star", 2, False, False),
    5: (GOLD, "round", "star", 1, False, False),
    6: (GOLD, "shield", "star", 2, False, False),
    7: (EMERALD, "shield", "gem", 2, False, False),
    8: (SAPPHIRE, "shield", "gem", 3, False, False),
    9: (AMETHYST, "shield", "gem", 3, True, False),
    10: (ROYAL, "shield", "gem", 0, True, True),
}


def gem(d, cx, cy, r, tone):
    top = [(cx - r, cy + r * 0.3), (cx - r * 0.55, cy + r * 0.8), (cx + r * 0.55, cy + r * 0.8),
           (cx + r, cy + r * 0.3), (cx, cy - r)]
    d.shape(top, tone.shifted(0.18), r=3, stroke=5)
    d.raw('<path d="M%s L%s L%s M%s L%s L%s" fill="none" stroke="%s" stroke-width="3" '
          'stroke-linejoin="round" opacity="0.45"/>'
          % (pt(cx - r, cy + r * 0.3), pt(cx + r, cy + r * 0.3), pt(cx, cy - r),
             pt(cx - r * 0.55, cy + r * 0.8), pt(cx - r * 0.25, cy + r * 0.3), pt(cx, cy - r),
             OUTLINE))
    d.shape([(cx - r * 0.5, cy + r * 0.5), (cx - r * 0.2, cy + r * 0.7), (cx - r * 0.1, cy + r * 0.4)],
            "#ffffff", r=2, stroke=0, opacity=0.8)


def wing(d, cx, cy, side, tone):
    """Three feathers fanning out and up from the side of a badge centred on x = cx."""
    for i in (2, 1, 0):
        bx, by = cx + side * 24, cy + 14 - i * 16
        tx, ty = cx + side * (64 - i * 6), cy + 42 - i * 22
        feather = [(bx, by + 9), (tx, ty, 10), (tx - side * 10, ty - 14, 8), (bx, by - 9)]
        d.shape(feather if side < 0 else feather[::-1], tone, r=6, stroke=5)


def crown(d, cx, cy, w):
    h = w * 0.55
    pts = [(cx - w / 2, cy), (cx + w / 2, cy), (cx + w / 2 + 4, cy + h), (cx + w / 4, cy + h * 0.5),
           (cx, cy + h * 1.1), (cx - w / 4, cy + h * 0.5), (cx - w / 2 - 4, cy + h)]
    d.shape(pts, GOLD, r=3, stroke=5)
    for x, y in ((cx - w / 2 - 4, cy + h), (cx, cy + h * 1.1), (cx + w / 2 + 4, cy + h)):
        d.circle(x, y + 4, 6, "#ffffff", stroke=4, solid=False)
    d.circle(cx, cy + h * 0.35, 6, Tone(340, 0.85, 0.6), stroke=3, solid=False)


def rank_icon(n):
    metal, shape, emblem, pips, wings, has_crown = RANKS[n]
    w = h = 140
    d, canvas = fixed(w, h)
    cx, cy = 70, 60 if has_crown else 74
    if wings:
        for side in (-1, 1):
            wing(d, cx, cy, side, GOLD if has_crown else "#ffffff")
    size = 34 if has_crown else 36 if wings else 46
    if shape == "round":
        d.circle(cx, cy - 4, size + 6, metal.dark, solid=False)
        d.circle(cx, cy, size + 6, metal, solid=False)
        d.circle(cx, cy, size - 6, metal.shifted(0.12), stroke=4, solid=False)
    else:
        s = size + 8
        shield = [(cx - s, cy + s * 0.9), (cx + s, cy + s * 0.9), (cx + s, cy + s * 0.1, 30),
                  (cx, cy - s * 1.05, 10), (cx - s, cy + s * 0.1, 30)]
        d.shape([(x, y - 5, *r) for x, y, *r in shield], metal.dark, r=14)
        d.shape(shield, metal, r=14)
        s2 = s - 12
        inner = [(cx - s2, cy + s2 * 0.85), (cx + s2, cy + s2 * 0.85),
                 (cx + s2, cy + s2 * 0.1, 22), (cx, cy - s2 * 1.05, 8),
                 (cx - s2, cy + s2 * 0.1, 22)]
        d.shape(inner, metal.shifted(0.12), r=10, stroke=4)
    if emblem == "star":
        star(d, cx, cy + 2, 24, "#ffffff", stroke=5)
    else:
        gem(d, cx, cy + 2, 24, Tone(metal.h, metal.s, 0.55))
    d.raw('<ellipse cx="%s" cy="%s" rx="14" ry="7" fill="#ffffff" opacity="0.5" '
          'transform="rotate(-30 %s %s)"/>'
          % (fmt(cx - 26), fmt(-(cy + 28)), fmt(cx - 26), fmt(-(cy + 28))))
    # The pips along the bottom tell the two icons of one metal apart.
    pw = 20
    x0 = cx - (pips - 1) * pw / 2
    for i in range(pips):
        star(d, x0 + i * pw, cy - size - 12 + (4 if i in (0, pips - 1) and pips == 3 else 0),
             12, GOLD, stroke=4)
    if has_crown:
        crown(d, cx, cy + (size + 8) * 0.9 - 6, 56)
    return out(d, canvas, "rank icon %d" % n)


# -- win and lose screens -------------------------------------------------------------------

def result_header(text, tone, win):
    w, h = 820, 300
    d, canvas = fixed(w, h)
    bend = 22 if win else -16
    ribbon(d, 110, 710, 56, 150, tone, bend=bend, tail=96, drop=40)
    if win:
        for x, y, r in ((410, 262, 34), (300, 240, 24), (520, 240, 24)):
            d.shape(star_points(x, y - 4, r, r * 0.5), GOLD.dark, r=r * 0.08)
            star(d, x, y, r, GOLD)
    else:
        for x, y, k in ((196, 232, 30), (256, 266, 20), (624, 232, 30), (564, 266, 20)):
            tear(d, x, y, k)  # a sorry shower of drops over the sagging ribbon
    label(d, 410, 56 + 75 + bend - 47, text, 110, width=14, room=540)
    return out(d, canvas, "result header " + text)


def rays():
    w = h = 900
    d, canvas = fixed(w, h)
    c = 450
    d.defs.append('<radialGradient id="fade" cx="0.5" cy="0.5" r="0.5">'
                  '<stop offset="0" stop-color="#fff6b0" stop-opacity="1"/>'
                  '<stop offset="0.55" stop-color="#ffe066" stop-opacity="0.65"/>'
                  '<stop offset="1" stop-color="#ffd23f" stop-opacity="0"/></radialGradient>')
    wedges = ""
    n = 16
    for i in range(n):
        a0 = math.radians(i * 360 / n - 360 / n / 4)
        a1 = math.radians(i * 360 / n + 360 / n / 4)
        wedges += '<path d="M%s L%s L%s Z"/>' % (pt(c, c), pt(c + 460 * math.cos(a0),
                                                          c + 460 * math.sin(a0)),
                                                  pt(c + 460 * math.cos(a1), c + 460 * math.sin(a1)))
    d.raw('<g fill="url(#fade)">%s</g>' % wedges)
    d.raw('<circle cx="%d" cy="-%d" r="200" fill="url(#fade)" opacity="0.7"/>' % (c, c))
    return out(d, canvas, "sunburst")


def result_panel(tone, title, w=900, h=760):
    d, canvas = fixed(w, h)
    d.rect(5, 5, w - 10, h - 10, tone.dark, r=60)
    d.rect(5, 17, w - 10, h - 22, tone, r=60)
    d.rect(40, 48, w - 80, h - 120, tone.shifted(0.05), r=40, stroke=0)
    d.raw('<rect x="40" y="-%d" width="%d" height="%d" rx="40" fill="none" stroke="#ffffff" '
          'stroke-width="6" opacity="0.7"/>' % (h - 72, w - 80, h - 120))
    gloss(d, 60, h - 38, w - 120, 12, 0.55)
    return out(d, canvas, title, border=[90, 90, 90, 90])


def result_row(text, tone):
    w, h = 660, 120
    d, canvas = fixed(w, h)
    d.rect(5, 5, w - 10, h - 10, NAVY, r=44)
    d.raw('<rect x="270" y="-98" width="360" height="10" rx="5" fill="#ffffff" opacity="0.14"/>')
    slab(d, 5, 5, 250, h - 10, tone, 44, lip=8)
    gloss(d, 30, h - 32, 200, 9, 0.45)
    label(d, 130, 40, text, 56, room=220)
    return out(d, canvas, "result row " + text)


def video_badge(d, cx, cy, r):
    d.circle(cx, cy - 4, r, ORANGE.dark, solid=False)
    d.circle(cx, cy, r, ORANGE, solid=False)
    d.rect(cx - r * 0.55, cy - r * 0.38, r * 0.78, r * 0.76, "#ffffff", r=8, stroke=5)
    d.shape([(cx + r * 0.23, cy - r * 0.05), (cx + r * 0.62, cy - r * 0.32),
             (cx + r * 0.62, cy + r * 0.32), (cx + r * 0.23, cy + r * 0.05)][::-1], "#ffffff",
            r=4, stroke=5)
    d.shape([(cx - r * 0.3, cy - r * 0.18), (cx - r * 0.3, cy + r * 0.18), (cx + r * 0.02, cy)],
            ORANGE, r=3, stroke=0)


def coin_icon(d, cx, cy, r):
    d.circle(cx, cy - 4, r, GOLD.shifted(-0.12), solid=False)
    d.circle(cx, cy, r, GOLD, solid=False)
    d.circle(cx, cy, r * 0.66, GOLD.shifted(0.12), stroke=4, solid=False)
    d.text(cx, cy - r * 0.36, "$", r, fill=GOLD.shifted(-0.15).main, stroke_w=0)


def big_button(text, tone, icon, w=560, h=170):
    d, canvas = fixed(w, h)
    slab(d, 5, 5, w - 10, h - 12, tone, 56, lip=14)
    gloss(d, 44, h - 40, w - 88, 13, 0.45)
    if icon:
        icon(d, 92, 90, 50)
        label(d, 92 + (w - 92) / 2 + 10, 70, text, 62, room=w - 92 - 110)
    else:
        label(d, w / 2, h / 2 - 16, text, 64, room=w - 100)
    return out(d, canvas, "button " + text)


def purse_plate():
    w, h = 340, 100
    d, canvas = fixed(w, h)
    d.rect(40, 14, w - 46, h - 28, NAVY, r=36)
    d.raw('<rect x="100" y="-72" width="210" height="8" rx="4" fill="#ffffff" opacity="0.16"/>')
    d.circle(50, 50, 44, NAVY.shifted(0.1), solid=False)
    d.raw('<circle cx="50" cy="-50" r="34" fill="none" stroke="#ffffff" stroke-width="4" '
          'opacity="0.25"/>')
    return out(d, canvas, "purse")


CONFETTI_SCALE = 1.4  # drawn small, then grown so the pieces read on a phone


def confetti(kind, colour):
    shapes = {
        "strip": (40, 18), "dot": (26, 26), "star": (34, 34), "triangle": (32, 30),
        "curl": (40, 26), "square": (24, 24),
    }
    w, h = shapes[kind]
    d, _ = fixed(w, h, stroke=3)
    if kind == "strip":
        d.rect(2, 2, w - 4, h - 4, colour, r=4)
    elif kind == "dot":
        d.circle(w / 2, h / 2, w / 2 - 2, colour, solid=False)
    elif kind == "star":
        d.shape(star_points(w / 2, h / 2 - 1, w / 2 - 2, w / 4 - 1), colour, r=2)
    elif kind == "triangle":
        d.shape([(2, 2), (w - 2, 2), (w / 2, h - 2)], colour, r=3)
    elif kind == "curl":
        path = "M%s Q%s %s T%s" % (pt(4, 8), pt(12, 24), pt(20, 14), pt(36, 18))
        d.raw('<path d="%s" fill="none" stroke="%s" stroke-width="11" stroke-linecap="round"/>'
              '<path d="%s" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round"/>'
              % (path, OUTLINE, path, colour))
    else:
        d.rect(2, 2, w - 4, h - 4, colour, r=3)
    d.items = ['<g transform="scale(%s)">' % fmt(CONFETTI_SCALE)] + d.items + ["</g>"]
    canvas = (0, 0, round(w * CONFETTI_SCALE), round(h * CONFETTI_SCALE))
    return out(d, canvas, "confetti " + kind)


# -- emotes ---------------------------------------------------------------------------------

def face_base():
    """A 170 px canvas with the round face of every emote; returns it with its centre and
    radius."""
    d, canvas = fixed(170, 170)
    c, r = 85, 74
    d.circle(c, c - 4, r, SKIN.dark, solid=False)
    d.circle(c, c, r, SKIN, solid=False)
    d.raw('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" opacity="0.45" '
          'transform="rotate(-30 %s %s)"/>'
          % (fmt(c - r * 0.45), fmt(-(c + r * 0.55)), fmt(r * 0.24), fmt(r * 0.12),
             fmt(c - r * 0.45), fmt(-(c + r * 0.55))))
    return d, canvas, c, r


def cheeks(d, c, r):
    for s in (-1, 1):
        d.raw('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ff7a8a" opacity="0.55"/>'
              % (fmt(c + s * r * 0.58), fmt(-(c - r * 0.12)), fmt(r * 0.14), fmt(r * 0.08)))


def stroke_line(d, path, width, colour=OUTLINE):
    d.raw('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
          'stroke-linejoin="round"/>' % (path, colour, fmt(width)))


def tear(d, x, y, s):
    d.shape([(x, y + s), (x + s * 0.62, y - s * 0.2), (x, y - s * 0.75), (x - s * 0.62, y - s * 0.2)],
            TEAR, r=s * 0.5, stroke=5)
    d.raw('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" opacity="0.7"/>'
          % (fmt(x - s * 0.2), fmt(-(y - s * 0.1)), fmt(s * 0.15)))


def face_laugh():
    d, canvas, c, r = face_base()
    for s in (-1, 1):  # eyes squeezed shut with joy
        stroke_line(d, "M%s L%s L%s" % (pt(c + s * 14, c + 30), pt(c + s * 36, c + 20),
                                        pt(c + s * 14, c + 10)), 9)
    mouth = ("M%s Q%s %s Q%s %s Z" % (pt(c - 44, c), pt(c, c - 8), pt(c + 44, c),
                                      pt(c, c - 86), pt(c - 44, c)))
    d.raw('<path d="%s" fill="#8a2a3d" stroke="%s" stroke-width="6" stroke-linejoin="round"/>'
          % (mouth, OUTLINE))
    d.raw('<path d="M%s Q%s %s Q%s %s Z" fill="#ff8a9a"/>'
          % (pt(c - 22, c - 36), pt(c, c - 24), pt(c + 22, c - 36), pt(c, c - 46), pt(c - 22, c - 36)))
    d.raw('<path d="M%s Q%s %s L%s Z" fill="#ffffff"/>'
          % (pt(c - 38, c - 3), pt(c, c - 12), pt(c + 38, c - 3), pt(c - 38, c - 3)))
    cheeks(d, c, r)
    tear(d, c - 62, c + 20, 16)
    tear(d, c + 62, c + 20, 16)
    return out(d, canvas, "laughing face")


def face_surprised():
    d, canvas, c, r = face_base()
    for s in (-1, 1):
        d.ellipse(c + s * 26, c + 14, 17, 22, "#ffffff", stroke=5)
        d.circle(c + s * 24, c + 10, 9, OUTLINE, stroke=0, solid=False)
        d.raw('<circle cx="%s" cy="%s" r="3.5" fill="#ffffff"/>'
              % (fmt(c + s * 24 - 3), fmt(-(c + 14))))
        stroke_line(d, "M%s Q%s %s" % (pt(c + s * 12, c + 48), pt(c + s * 26, c + 60),
                                       pt(c + s * 42, c + 50)), 7)
    d.ellipse(c, c - 36, 15, 19, "#8a2a3d", stroke=6)
    cheeks(d, c, r)
    for s in (-1, 1):  # little shock marks
        stroke_line(d, "M%s L%s" % (pt(c + s * 70, c + 64), pt(c + s * 82, c + 78)), 6)
    return out(d, canvas, "surprised face")


def face_cry():
    d, canvas, c, r = face_base()
    for s in (-1, 1):  # eyes screwed shut, brows knotted
        stroke_line(d, "M%s Q%s %s" % (pt(c + s * 12, c + 14), pt(c + s * 26, c + 24),
                                       pt(c + s * 40, c + 14)), 8)
        stroke_line(d, "M%s L%s" % (pt(c + s * 14, c + 44), pt(c + s * 40, c + 36)), 7)
    for s in (-1, 1):  # streams of tears
        x = c + s * 28
        d.raw('<path d="M%s L%s Q%s %s L%s Z" fill="%s" stroke="%s" stroke-width="5" '
              'stroke-linejoin="round"/>'
              % (pt(x - 8, c + 10), pt(x - 12, c - 52), pt(x, c - 62), pt(x + 12, c - 52),
                 pt(x + 8, c + 10), TEAR.main, OUTLINE))
    mouth = "M%s Q%s %s Q%s %s Z" % (pt(c - 22, c - 40), pt(c, c - 8), pt(c + 22, c - 40),
                                     pt(c, c - 30), pt(c - 22, c - 40))
    d.raw('<path d="%s" fill="#8a2a3d" stroke="%s" stroke-width="6" stroke-linejoin="round"/>'
          % (mouth, OUTLINE))
    return out(d, canvas, "crying face")


def bubble(mirror):
    w, h = 280, 250
    d, canvas = fixed(w, h)
    tone = Tone(200, 0.70, 0.96)
    body = [(10, 56), (270, 56), (270, 240), (10, 240)]
    d.shape([(44, 64), (100, 64), (30, 8)], tone.dark, r=5)
    d.shape(body, tone, r=60)
    # Open the outline where the tail joins the body.
    d.raw('<path d="M%s L%s" stroke="%s" stroke-width="8"/>' % (pt(50, 56), pt(92, 56), tone.dark))
    gloss(d, 54, 212, 120, 12, 0.9)
    if mirror:
        mirrored(d, w)
    return out(d, canvas, "speech bubble " + ("right" if mirror else "left"))


def emote_menu_button():
    d, canvas = fixed(150, 150)
    c = round_button(d, 150, YELLOW)
    body = [(c - 38, c - 20, 14), (c + 38, c - 20, 14), (c + 38, c + 32, 14), (c - 38, c + 32, 14)]
    d.shape([(c - 30, c - 16), (c - 8, c - 16), (c - 36, c - 42)], "#ffffff", r=3, stroke=5)
    d.shape(body, "#ffffff", r=14, stroke=5)
    d.raw('<rect x="%s" y="%s" width="20" height="9" fill="#ffffff"/>'
          % (fmt(c - 30), fmt(-(c - 14))))
    for s in (-1, 1):
        d.circle(c + s * 14, c + 12, 5, OUTLINE, stroke=0, solid=False)
    stroke_line(d, "M%s Q%s %s" % (pt(c - 18, c - 2), pt(c, c - 14), pt(c + 18, c - 2)), 6)
    return out(d, canvas, "emote menu button")


def drop_panel(w=170, h=480, title="emote drop-down"):
    d, canvas = fixed(w, h)
    slab(d, 5, 5, w - 10, h - 10, Tone(200, 0.7, 0.86), 50, lip=10)
    gloss(d, 34, h - 32, w - 68, 10, 0.6)
    return out(d, canvas, title, border=[60, 60, 60, 60])


def build():
    art = {
        "Sprites/game/myTurn": turn_banner(words("我的回合", "Your turn"), ORANGE),
        "Sprites/game/oppenTurn": turn_banner(words("对手回合", "Their turn"), SKY),
        "Sprites/game/countdownMine": clock(ORANGE),
        "Sprites/game/countdownOppent": clock(BLUE),
        "Sprites/game/roundPanel": round_panel(),
        "Sprites/game/upBar": up_bar(),
        "Sprites/game/vsBadge": vs_badge(),
        "Sprites/game/namePlateMine": name_plate(ORANGE.shifted(-0.1)),
        "Sprites/game/namePlateOppent": name_plate(BLUE.shifted(-0.1)),
        "Sprites/game/scorePlate": score_plate(),
        "Sprites/result/winHeader": result_header(words("胜利", "You win!"), ORANGE, True),
        "Sprites/result/loseHeader": result_header(words("失败", "You lose"), LOSE, False),
        "Sprites/result/rays": rays(),
        "Sprites/result/winPanel": result_panel(CREAM, "win panel"),
        "Sprites/result/losePanel": result_panel(ICE, "lose panel"),
        "Sprites/result/roundRow": result_row(words("回合", "Round"), ORANGE),
        "Sprites/result/scoreRow": result_row(words("积分", "Score"), SKY),
        "Sprites/result/videoBtn": big_button(words("看视频领取", "Watch & claim"), YELLOW, video_badge),
        "Sprites/result/noVideoBtn": big_button(words("领取奖励", "Claim reward"), YELLOW, coin_icon),
        "Sprites/result/backBtn": big_button(words("返回", "Back"), SKY, None, 400, 130),
        "Sprites/result/pursePlate": purse_plate(),
        "Sprites/emote/menuBtn": emote_menu_button(),
        "Sprites/emote/dropPanel": drop_panel(),
        "Sprites/emote/face1": face_laugh(),
        "Sprites/emote/face2": face_surprised(),
        "Sprites/emote/face3": face_cry(),
        "Sprites/emote/bubbleLeft": bubble(False),
        "Sprites/emote/bubbleRight": bubble(True),
    }
    for n in RANKS:
        art["Sprites/rank/rankIcon/%d" % n] = rank_icon(n)
    art["Sprites/result/confetti0"] = confetti("strip", "#ffffff")
    kinds = ("strip", "dot", "star", "triangle", "curl", "square")
    for i, (kind, colour) in enumerate(zip(kinds, CONFETTI), start=1):
        art["Sprites/result/confetti%d" % i] = confetti(kind, colour)
    return art
