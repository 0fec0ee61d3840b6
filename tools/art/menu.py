"""Art of the main menu at the 1080 x 1920 reference (6 px outline): the sky with its hills and
road, the title, the car's turntable, the score board, the two mode buttons, the shop
and rank buttons with their halo, the tier badges, the name plate and the settings button.
Canvases are fixed sizes with the origin at the bottom-left, y up."""
import math
import re

from svgkit import GOLD, OUTLINE, Tone, fmt, pt, words
from interface import ORANGE, SKY, YELLOW, fixed, out, outlined_stroke, round_button
from versus import NAVY, RANKS, gloss, label, rank_icon, slab, star, star_points, trophy

GRASS = Tone(120, 0.48, 0.55)
ROAD = Tone(230, 0.18, 0.42)
PLUM = Tone(275, 0.62, 0.55)
MINT = Tone(165, 0.60, 0.50)
CORAL = Tone(8, 0.85, 0.62)
BERRY = Tone(330, 0.70, 0.58)


# -- background -----------------------------------------------------------------------------

def hill_path(crest, w):
    path = "M0,0 L%s " % pt(*crest[0])
    for (x0, y0), (x1, y1) in zip(crest, crest[1:]):
        path += "C%s %s %s " % (pt((x0 + x1) / 2, y0), pt((x0 + x1) / 2, y1), pt(x1, y1))
    return path + "L%s Z" % pt(w, 0)


def tree(d, x, y, s, tone):
    d.rect(x - 7 * s, y, 14 * s, 40 * s, Tone(28, 0.5, 0.38), r=4, stroke=5)
    for dy, r in ((52, 34), (82, 26)):
        d.circle(x, y + dy * s - 4, r * s, tone.dark, stroke=5, solid=False)
        d.circle(x, y + dy * s, r * s, tone, stroke=5, solid=False)
    d.raw('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" opacity="0.35"/>'
          % (fmt(x - 10 * s), fmt(-(y + 92 * s)), fmt(9 * s), fmt(5 * s)))


def background():
    w, h = 1080, 1920
    d, canvas = fixed(w, h)
    d.defs.append('<linearGradient id="menusky" x1="0" y1="0" x2="0" y2="1">'
                  '<stop offset="0" stop-color="#3aa6ec"/><stop offset="0.55" '
                  'stop-color="#8fd3ff"/><stop offset="1" stop-color="#e3f6ff"/>'
                  '</linearGradient>')
    d.defs.append('<radialGradient id="menusun" cx="0.5" cy="0.5" r="0.5">'
                  '<stop offset="0" stop-color="#fff8c4" stop-opacity="0.95"/>'
                  '<stop offset="0.5" stop-color="#fff1a0" stop-opacity="0.35"/>'
                  '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    d.raw('<rect x="0" y="-1920" width="1080" height="1920" fill="url(#menusky)"/>')
    # Soft sun rays behind the car's stage.
    cx, cy = 540, 1130
    wedges = ""
    for i in range(14):
        a0 = math.radians(i * 360 / 14)
        a1 = math.radians(i * 360 / 14 + 11)
        wedges += '<path d="M%s L%s L%s Z"/>' % (
            pt(cx, cy), pt(cx + 1300 * math.cos(a0), cy + 1300 * math.sin(a0)),
            pt(cx + 1300 * math.cos(a1), cy + 1300 * math.sin(a1)))
    d.raw('<g fill="#ffffff" opacity="0.09">%s</g>' % wedges)
    d.raw('<circle cx="%d" cy="-%d" r="520" fill="url(#menusun)"/>' % (cx, cy))
    hills = (("#a6e0b8", ((0, 930), (260, 1010), (560, 900), (820, 990), (1080, 920))),
             ("#7fd19a", ((0, 760), (200, 700), (470, 800), (760, 720), (1080, 790))),
             ("#5fbf7e", ((0, 560), (300, 620), (620, 540), (880, 600), (1080, 560))))
    for colour, crest in hills:
        d.raw('<path d="%s" fill="%s" stroke="%s" stroke-opacity="0.18" stroke-width="6"/>'
              % (hill_path(crest, w), colour, OUTLINE))
    for x, y, s, tone in ((90, 905, 1.0, GRASS.shifted(-0.08)), (985, 890, 0.85, GRASS),
                          (160, 690, 1.2, GRASS.shifted(-0.14)), (930, 700, 1.1, MINT)):
        tree(d, x, y, s, tone)
    # A winding road that runs past the buttons.
    road = ("M%s C%s %s %s C%s %s %s L%s L%s C%s %s %s C%s %s %s Z"
            % (pt(380, 560), pt(300, 420), pt(120, 300), pt(-40, 220), pt(-60, 120),
               pt(-60, 40), pt(-60, -10), pt(1140, -10), pt(1140, 120), pt(900, 260),
               pt(720, 420), pt(640, 560), pt(600, 600), pt(420, 600), pt(380, 560)))
    d.raw('<path d="%s" fill="%s" stroke="%s" stroke-width="6" opacity="0.9"/>'
          % (road, ROAD.main, OUTLINE))
    d.raw('<path d="M%s C%s %s %s" fill="none" stroke="#ffffff" stroke-width="12" '
          'stroke-dasharray="48 40" opacity="0.75"/>'
          % (pt(510, 590), pt(460, 420), pt(400, 200), pt(520, -10)))
    for x, y, r, c in ((240, 470, 14, "#ffd23f"), (300, 520, 11, "#ff8fd0"),
                       (820, 480, 13, "#ffffff"), (770, 520, 10, "#ffd23f"),
                       (120, 520, 10, "#ffffff"), (980, 430, 12, "#ff8fd0")):
        for k in range(5):
            a = math.radians(90 + k * 72)
            d.circle(x + r * 0.9 * math.cos(a), y + r * 0.9 * math.sin(a), r * 0.62, c, stroke=3,
                     solid=False)
        d.circle(x, y, r * 0.5, "#ffb020", stroke=3, solid=False)
    return out(d, canvas, "main menu background")


# -- title ------------------------------------------------------------------------------------

def title():
    w, h = 900, 330
    d, canvas = fixed(w, h)
    # Chunky letters in the colours of the cars, each tipped a little as if stacked.
    letters = "TEETER"
    colours = (CORAL, YELLOW, MINT, SKY, BERRY, ORANGE)
    x0, step, base = 96, 142, 120
    for i, (ch, tone) in enumerate(zip(letters, colours)):
        x = x0 + i * step
        y = base + (14 if i % 2 else 0)
        tilt = (-6, 4, -3, 5, -4, 6)[i]
        g = '<g transform="rotate(%d %s %s)">' % (tilt, fmt(x), fmt(-(y + 60)))
        text = ('<text x="%s" y="%s" font-family="DejaVu Sans" font-size="190" '
                'font-weight="bold" text-anchor="middle" fill="%s" stroke="%s" '
                'stroke-width="%s" stroke-linejoin="round" paint-order="stroke">%s</text>')
        d.raw(g + text % (fmt(x), fmt(-(y - 10)), OUTLINE, OUTLINE, 30, ch) +
              text % (fmt(x), fmt(-y), tone.main, OUTLINE, 16, ch) +
              '</g>')
    # The ribbon underneath carries the Chinese name.
    rw, rh, ry = 560, 86, 12
    rx = (w - rw) / 2
    for s, xe in ((-1, rx), (1, rx + rw)):
        tail = [(xe, ry - 16), (xe + s * 64, ry - 16), (xe + s * 44, ry + rh * 0.4 - 16),
                (xe + s * 64, ry + rh - 22), (xe, ry + rh - 22)]
        d.shape(tail if s > 0 else tail[::-1], ORANGE.dark, r=6)
    d.rect(rx, ry, rw, rh, ORANGE, r=20)
    gloss(d, rx + 30, ry + rh - 24, rw - 60, 10, 0.45)
    label(d, w / 2, ry + 22, words("叠 叠 小 车", "Toy Car Tower"), 56, width=9, room=rw - 70)
    for x, y, r in ((40, 270, 26), (860, 250, 22), (820, 300, 14)):
        star(d, x, y, r, GOLD)
    return out(d, canvas, "title")


# -- car stage --------------------------------------------------------------------------------

def car_stage():
    w, h = 760, 240
    d, canvas = fixed(w, h)
    cx = w / 2
    d.raw('<ellipse cx="%s" cy="-60" rx="370" ry="52" fill="%s" opacity="0.25"/>'
          % (fmt(cx), OUTLINE))
    d.ellipse(cx, 84, 350, 70, PLUM.dark, stroke=6)
    d.rect(cx - 350, 84, 700, 40, PLUM.dark, r=0, stroke=0)
    d.ellipse(cx, 124, 350, 70, PLUM, stroke=6)
    d.raw('<path d="M%s L%s" stroke="%s" stroke-width="6"/>' % (pt(cx - 350, 84),
                                                                 pt(cx - 350, 124), OUTLINE))
    d.raw('<path d="M%s L%s" stroke="%s" stroke-width="6"/>' % (pt(cx + 350, 84),
                                                                 pt(cx + 350, 124), OUTLINE))
    d.ellipse(cx, 128, 300, 52, PLUM.shifted(0.12), stroke=4)
    # Bulbs round the rim, like a show stage.
    for i in range(13):
        a = math.radians(200 + i * 140 / 12)
        d.circle(cx + 326 * math.cos(a), 104 + 56 * math.sin(a) + 2, 9, "#fff3a0", stroke=3,
                 solid=False)
    d.raw('<ellipse cx="%s" cy="-150" rx="160" ry="14" fill="#ffffff" opacity="0.35"/>'
          % fmt(cx - 40))
    return out(d, canvas, "car stage")


# -- score board and purse --------------------------------------------------------------------

def medal(d, cx, cy, r):
    d.circle(cx, cy - 3, r, PLUM.dark, stroke=5, solid=False)
    d.circle(cx, cy, r, PLUM, stroke=5, solid=False)


def score_board():
    w, h = 820, 250
    d, canvas = fixed(w, h)
    slab(d, 5, 5, w - 10, h - 10, Tone(40, 0.90, 0.90), 56, lip=12)
    gloss(d, 60, h - 34, w - 120, 12, 0.6)
    rows = ((words("积分", "Score"), ORANGE, "cup"), (words("最佳", "Best"), SKY, "star"))
    for i, (text, tone, icon) in enumerate(rows):
        y = 140 - i * 106
        d.rect(40, y - 8, w - 80, 92, NAVY, r=40)
        d.raw('<rect x="330" y="-%d" width="420" height="8" rx="4" fill="#ffffff" '
              'opacity="0.16"/>' % (y + 70))
        slab(d, 40, y - 8, 270, 92, tone, 40, lip=7)
        medal(d, 88, y + 38, 32)
        if icon == "cup":
            trophy(d, 88, y + 40, 44)
        else:
            star(d, 88, y + 38, 22, GOLD, stroke=4)
        label(d, 200, y + 14, text, 50, width=8, room=170)
    return out(d, canvas, "score board")


# -- buttons ----------------------------------------------------------------------------------

def mode_button(text, tone, icon_room):
    w, h = 640, 190
    d, canvas = fixed(w, h)
    slab(d, 5, 5, w - 10, h - 12, tone, 64, lip=16)
    gloss(d, 50, h - 44, w - 100, 14, 0.45)
    if icon_room:
        d.circle(112, 98, 66, tone.dark, stroke=5, solid=False)
        d.circle(112, 102, 60, tone.shifted(0.14), stroke=0, solid=False)
        label(d, 112 + (w - 112) / 2, 76, text, 74, width=11, room=w - 112 - 120)
    else:
        label(d, w / 2, 76, text, 74, width=11, room=w - 120)
    return out(d, canvas, "button " + text)


def flag_icon(d, cx, cy):
    d.rect(cx - 40, cy - 50, 10, 104, "#ffffff", r=4, stroke=5)
    cells = ""
    for r in range(3):
        for c in range(4):
            if (r + c) % 2 == 0:
                cells += '<rect x="%s" y="%s" width="16" height="16"/>' % (
                    fmt(cx - 30 + c * 16), fmt(-(cy + 50 - r * 16)))
    d.rect(cx - 30, cy + 2, 64, 48, "#ffffff", r=4, stroke=5)
    d.raw('<g fill="%s">%s</g>' % (OUTLINE, cells))


def challenge_button():
    w, h = 640, 190
    d, canvas = fixed(w, h)
    slab(d, 5, 5, w - 10, h - 12, SKY, 64, lip=16)
    gloss(d, 50, h - 44, w - 100, 14, 0.45)
    d.circle(112, 98, 66, SKY.dark, stroke=5, solid=False)
    d.circle(112, 102, 60, SKY.shifted(0.14), stroke=0, solid=False)
    flag_icon(d, 116, 100)
    label(d, 112 + (w - 112) / 2, 76, words("挑战模式", "Challenge"), 74, width=11, room=w - 112 - 120)
    return out(d, canvas, "button 挑战模式")


def garage_icon(d, cx, cy):
    d.shape([(cx - 62, cy - 40), (cx + 62, cy - 40), (cx + 62, cy + 18), (cx, cy + 58),
             (cx - 62, cy + 18)], CORAL, r=10, stroke=6)
    d.rect(cx - 42, cy - 40, 84, 60, NAVY, r=6, stroke=5)
    for k in range(3):
        d.raw('<rect x="%s" y="%s" width="76" height="6" rx="3" fill="#ffffff" opacity="0.3"/>'
              % (fmt(cx - 38), fmt(-(cy + 10 - k * 16))))
    d.rect(cx - 30, cy - 36, 60, 22, YELLOW, r=8, stroke=4)
    for s in (-1, 1):
        d.circle(cx + s * 18, cy - 38, 8, OUTLINE, stroke=0, solid=False)


SIDE_BUTTON = 210  # the round buttons beside the car: size in pixels


def side_button_base(d, tone):
    """The round face of a side button; returns its centre."""
    c = SIDE_BUTTON / 2
    d.circle(c, c - 4, 94, tone.dark, solid=False)
    d.circle(c, c + 2, 90, tone, solid=False)
    d.circle(c, c + 6, 74, tone.shifted(0.12), stroke=0, solid=False)
    d.raw('<ellipse cx="%s" cy="%s" rx="34" ry="14" fill="#ffffff" opacity="0.4"/>'
          % (fmt(c - 30), fmt(-(c + 58))))
    return c


def side_button(kind):
    d, canvas = fixed(SIDE_BUTTON, SIDE_BUTTON)
    c = side_button_base(d, ORANGE if kind == "shop" else PLUM)
    if kind == "shop":
        garage_icon(d, c, c + 16)
        # The plate the collected-car count sits on.
        d.rect(c - 82, 4, 164, 58, NAVY, r=28)
    else:
        # The rank button's badge is drawn by the tier badge over it; a laurel frames it.
        for s in (-1, 1):
            for k in range(5):
                a = math.radians(-100 + s * 0 + k * 34) if s > 0 else math.radians(280 - k * 34)
                x, y = c + s * 0 + 70 * math.cos(a), c + 10 + 70 * math.sin(a)
                d.raw('<ellipse cx="%s" cy="%s" rx="16" ry="8" fill="%s" stroke="%s" '
                      'stroke-width="4" transform="rotate(%s %s %s)"/>'
                      % (fmt(x), fmt(-y), MINT.main, OUTLINE, fmt(-math.degrees(a) - 90 * s),
                         fmt(x), fmt(-y)))
        d.rect(c - 82, 4, 164, 58, NAVY, r=28)
        label(d, c, 18, words("排行", "Rank"), 38, width=7, room=140)
    return out(d, canvas, kind + " button")


def halo():
    w = h = 260
    d, canvas = fixed(w, h)
    c = w / 2
    d.defs.append('<radialGradient id="haloglow" cx="0.5" cy="0.5" r="0.5">'
                  '<stop offset="0.55" stop-color="#fff6b0" stop-opacity="0"/>'
                  '<stop offset="0.78" stop-color="#ffe066" stop-opacity="0.95"/>'
                  '<stop offset="1" stop-color="#ffd23f" stop-opacity="0"/></radialGradient>')
    d.raw('<circle cx="%s" cy="-%s" r="128" fill="url(#haloglow)"/>' % (fmt(c), fmt(c)))
    d.raw('<circle cx="%s" cy="-%s" r="104" fill="none" stroke="#ffffff" stroke-width="8" '
          'opacity="0.9"/>' % (fmt(c), fmt(c)))
    for i in range(8):
        a = math.radians(i * 45 + 22)
        x, y = c + 112 * math.cos(a), c + 112 * math.sin(a)
        d.shape(star_points(x, y, 12, 5, n=4, turn=0), "#ffffff", r=1, stroke=0)
    return out(d, canvas, "halo")


def setting_button():
    d, canvas = fixed(150, 150)
    c = round_button(d, 150, SKY)
    teeth = []
    for i in range(16):
        a = math.radians(i * 360 / 16)
        r = 44 if i % 2 == 0 else 34
        teeth.append((c + r * math.cos(a), c + 2 + r * math.sin(a)))
    d.shape(teeth, "#ffffff", r=3, stroke=5)
    d.circle(c, c + 2, 14, SKY.main, stroke=5, solid=False)
    return out(d, canvas, "settings button")


def name_plate():
    w, h = 560, 110
    d, canvas = fixed(w, h)
    slab(d, 5, 5, w - 10, h - 12, Tone(250, 0.40, 0.36), 44, lip=9)
    gloss(d, 40, h - 30, w - 80, 9, 0.25)
    # A little pencil at the right end says the name can be changed.
    x, y = w - 64, 52
    d.raw('<g transform="rotate(-40 %s %s)">' % (fmt(x), fmt(-y)))
    d.rect(x - 12, y - 34, 24, 56, YELLOW, r=4, stroke=5)
    d.shape([(x - 12, y - 34), (x + 12, y - 34), (x, y - 54)], Tone(30, 0.5, 0.8), r=2, stroke=5)
    d.rect(x - 12, y + 22, 24, 12, CORAL, r=4, stroke=5)
    d.raw('</g>')
    return out(d, canvas, "name plate", border=[50, 40, 90, 40])


def caret():
    """The bar standing where the next letter of the name goes, white with the labels' outline;
    tinted with the label's colour and stretched to its line between the rounded ends."""
    w, h = 16, 64
    d, canvas = fixed(w, h, stroke=5)
    d.rect(3, 3, w - 6, h - 6, "#ffffff", r=5)
    return out(d, canvas, "text caret", border=[0, 8, 0, 8])


def text_selection():
    """The soft band behind a name that is selected, so that typing replaces it; stretched to
    the name's width and its line between the rounded ends."""
    w, h = 48, 64
    d, canvas = fixed(w, h)
    d.raw('<rect x="2" y="-%d" width="%d" height="%d" rx="12" fill="%s" opacity="0.9"/>'
          % (h - 2, w - 4, h - 4, SKY.main))
    return out(d, canvas, "selected text", border=[16, 16, 16, 16])


# -- tier badges on the rank button -----------------------------------------------------------

def embedded(svg, prefix, x, y, w, h):
    """Another drawing's SVG placed in a w x h box at (x, y) (bottom-left), its ids renamed."""
    body = svg.split("?>", 1)[-1]
    body = re.sub(r'id="([^"]+)"', lambda m: 'id="%s%s"' % (prefix, m.group(1)), body)
    body = re.sub(r'url\(#([^)]+)\)', lambda m: 'url(#%s%s)' % (prefix, m.group(1)), body)
    body = re.sub(r"<title>.*?</title>", "", body)
    return body.replace("<svg ", '<svg x="%s" y="%s" ' % (fmt(x), fmt(-(y + h))) +
                        'preserveAspectRatio="xMidYMid meet" ', 1).replace(
        'width="140" height="140"', 'width="%s" height="%s"' % (fmt(w), fmt(h)), 1)


def tier_badge(n):
    w = h = 150
    d, canvas = fixed(w, h)
    metal = RANKS[n][0]
    d.shape(star_points(75, 73, 72, 60, n=14, turn=0), metal.dark, r=4, stroke=5)
    d.shape(star_points(75, 77, 72, 60, n=14, turn=0), metal.shifted(0.1), r=4, stroke=5)
    d.raw(embedded(rank_icon(n)[0], "b%d" % n, 10, 10, 130, 130))
    return out(d, canvas, "tier badge %d" % n)


def build():
    art = {
        "Sprites/menu/bg": background(),
        "Sprites/menu/title": title(),
        "Sprites/menu/carStage": car_stage(),
        "Sprites/menu/scoreBoard": score_board(),
        "Sprites/menu/versusBtn": mode_button(words("对战模式", "Versus"), YELLOW, True),
        "Sprites/menu/challengeBtn": challenge_button(),
        "Sprites/menu/shopBtn": side_button("shop"),
        "Sprites/menu/rankBtn": side_button("rank"),
        "Sprites/menu/halo": halo(),
        "Sprites/menu/settingBtn": setting_button(),
        "Sprites/menu/namePlate": name_plate(),
        "Sprites/menu/caret": caret(),
        "Sprites/menu/textSelection": text_selection(),
    }
    for n in RANKS:
        art["Sprites/rank/main/icon_%d" % n] = tier_badge(n)
    return art
