"""Art of the rank ladder at the 1080 x 1920 reference (6 px outline): the top bar with its title,
the back button, the purse and score plates, the ladder's rail and its golden fill, the tier
nodes, the row plates, the reward boxes (plain and ready to claim), the score plates of the
tiers, the player's marker and the score digits. Canvases are fixed sizes with the origin at the
bottom-left, y up."""
import csv
import math
import pathlib

from svgkit import GOLD, OUTLINE, Tone, fmt, words
from interface import ORANGE, SKY, YELLOW, digit_sheet, fixed, out, outlined_stroke, round_button
from versus import BLUE, CREAM, NAVY, gloss, label, slab, star, star_points

PLUM = Tone(275, 0.62, 0.55)
RAIL = Tone(230, 0.35, 0.34)
TABLE = pathlib.Path(__file__).resolve().parents[2] / "resources" / "Tables" / "rank.tsv"


def tier_points():
    """The `point` of every tier, as the rank table holds them."""
    rows = [line for line in TABLE.read_text(encoding="utf-8").splitlines()
            if line and not line.startswith("#")]
    return sorted({int(r["point"]) for r in csv.DictReader(rows, delimiter="\t")})


def top_bar():
    w, h = 1080, 239
    d, canvas = fixed(w, h)
    d.rect(-20, 0, w + 40, h + 20, PLUM.dark, r=0)
    d.rect(-20, 14, w + 40, h + 10, PLUM, r=0)
    # A soft pattern of stars on the band.
    for i, (x, y, r) in enumerate(((70, 190, 16), (1010, 70, 18), (960, 200, 11), (130, 60, 10),
                                    (860, 140, 9), (220, 150, 8))):
        d.shape(star_points(x, y, r, r * 0.45, n=4, turn=i * 10), "#ffffff", r=1, stroke=0,
                opacity=0.35)
    # The title on a ribbon in the middle.
    slab(d, 300, 118, 480, 100, YELLOW, 46, lip=10)
    gloss(d, 340, 190, 400, 10, 0.5)
    label(d, 540, 146, words("段位奖励", "Rank rewards"), 58, width=9, room=420)
    return out(d, canvas, "rank top bar")


def back_button():
    d, canvas = fixed(150, 150)
    c = round_button(d, 150, SKY)
    path = "M%s,%s L%s,%s L%s,%s" % (fmt(c + 16), fmt(-(c + 36)), fmt(c - 22), fmt(-(c + 2)),
                                    fmt(c + 16), fmt(-(c - 32)))
    outlined_stroke(d, path, 18, "#ffffff")
    return out(d, canvas, "back button")


def plate(w, h, tone, title):
    """The navy well the gold and score digits sit in, with a coloured cap for its icon."""
    d, canvas = fixed(w, h)
    d.rect(5, 5, w - 10, h - 10, NAVY, r=(h - 10) / 2)
    d.raw('<rect x="%d" y="-%d" width="%d" height="8" rx="4" fill="#ffffff" opacity="0.16"/>'
          % (h, h - 22, w - h - 30))
    d.circle(h / 2, h / 2, h / 2 - 5, tone.dark, solid=False)
    d.circle(h / 2, h / 2 + 3, h / 2 - 9, tone, solid=False)
    return d, canvas


def purse_plate():
    d, canvas = plate(360, 96, GOLD, "purse")
    d.circle(48, 51, 26, GOLD.shifted(0.12), stroke=4, solid=False)
    d.text(48, 37, "$", 36, fill=GOLD.shifted(-0.15).main, stroke_w=0)
    return out(d, canvas, "rank purse plate")


def score_plate():
    d, canvas = plate(320, 96, ORANGE, "score")
    star(d, 48, 49, 26, "#ffffff", stroke=4)
    return out(d, canvas, "rank score plate")


def rail(fill):
    """A vertical bar, shaded across only, so that it stretches to any height."""
    w, h = 64, 256
    d, canvas = fixed(w, h)
    tone = GOLD if fill else RAIL
    d.raw('<rect x="0" y="-%d" width="%d" height="%d" fill="%s"/>' % (h, w, h, OUTLINE))
    d.raw('<rect x="8" y="-%d" width="%d" height="%d" fill="%s"/>' % (h, w - 16, h, tone.dark))
    d.raw('<rect x="8" y="-%d" width="%d" height="%d" fill="%s"/>' % (h, w - 28, h, tone.main))
    d.raw('<rect x="16" y="-%d" width="10" height="%d" fill="#ffffff" opacity="%s"/>'
          % (h, h, "0.55" if fill else "0.18"))
    return out(d, canvas, "ladder fill" if fill else "ladder rail")


def node():
    d, canvas = fixed(110, 110)
    d.circle(55, 51, 46, PLUM.dark, solid=False)
    d.circle(55, 55, 46, PLUM, solid=False)
    d.circle(55, 55, 30, "#ffffff", stroke=5, solid=False)
    star(d, 55, 55, 18, GOLD, stroke=4)
    return out(d, canvas, "ladder node")


def row_plate():
    w, h = 1000, 230
    d, canvas = fixed(w, h)
    slab(d, 5, 5, w - 10, h - 10, CREAM, 60, lip=12)
    gloss(d, 70, h - 34, w - 140, 10, 0.6)
    # The tier's score tab on the left.
    d.rect(30, 60, 250, 110, BLUE.dark, r=50)
    d.rect(30, 66, 250, 104, BLUE, r=50)
    return out(d, canvas, "rank row plate")


def box(open_):
    w = h = 180
    d, canvas = fixed(w, h)
    if open_:
        d.defs.append('<radialGradient id="boxglow" cx="0.5" cy="0.5" r="0.5">'
                      '<stop offset="0" stop-color="#fff6b0"/>'
                      '<stop offset="1" stop-color="#ffb020"/></radialGradient>')
        slab(d, 6, 6, w - 12, h - 12, YELLOW, 34, lip=10)
        d.raw('<rect x="20" y="-%d" width="%d" height="%d" rx="26" fill="url(#boxglow)" '
              'stroke="%s" stroke-width="5"/>' % (h - 20, w - 40, h - 44, OUTLINE))
        for i in range(8):
            a = math.radians(i * 45)
            x1, y1 = 90 + 30 * math.cos(a), 96 + 30 * math.sin(a)
            x2, y2 = 90 + 70 * math.cos(a), 96 + 70 * math.sin(a)
            d.raw('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#ffffff" stroke-width="10" '
                  'stroke-linecap="round" opacity="0.45"/>' % (fmt(x1), fmt(-y1), fmt(x2), fmt(-y2)))
    else:
        slab(d, 6, 6, w - 12, h - 12, SKY, 34, lip=10)
        d.rect(20, 24, w - 40, h - 44, SKY.shifted(0.22), r=26, stroke=5)
    gloss(d, 36, h - 34, w - 72, 9, 0.5)
    return out(d, canvas, "reward box ready" if open_ else "reward box")


def point_plate(point):
    w, h = 220, 90
    d, canvas = fixed(w, h)
    label(d, w / 2, 22, str(point), 64, width=10)
    return out(d, canvas, "tier score %d" % point)


def claim_badge():
    d, canvas = fixed(90, 90)
    d.circle(45, 41, 40, ORANGE.dark, solid=False)
    d.circle(45, 45, 40, ORANGE, solid=False)
    label(d, 45, 30, words("领", "Get"), 40, width=7, shadow=False, room=72)
    return out(d, canvas, "claim badge")


def marker():
    """The player's place on the ladder: a round pin that rides the rail, with a well for the
    tier icon and a tag saying it is the player."""
    w, h = 180, 230
    d, canvas = fixed(w, h)
    c, cy = w / 2, 140
    d.shape([(c - 30, 70), (c, 40, 4), (c + 30, 70)], ORANGE.dark, r=6)
    d.circle(c, cy - 5, 84, ORANGE.dark, solid=False)
    d.circle(c, cy, 84, ORANGE, solid=False)
    d.circle(c, cy, 64, NAVY, stroke=5, solid=False)
    d.raw('<ellipse cx="%s" cy="-%s" rx="26" ry="11" fill="#ffffff" opacity="0.45"/>'
          % (fmt(c - 40), fmt(cy + 62)))
    slab(d, c - 56, 4, 112, 62, YELLOW, 30, lip=6)
    label(d, c, 18, words("我", "Me"), 40, width=7, room=96)
    return out(d, canvas, "player marker")


def box_mask():
    """The shade over a locked box, in the box's own rounded shape; tinted in the scene."""
    w = h = 180
    d, canvas = fixed(w, h)
    d.raw('<rect x="6" y="-%d" width="%d" height="%d" rx="34" fill="#ffffff"/>'
          % (h - 6, w - 12, h - 12))
    return out(d, canvas, "reward box shade")


def sparkle():
    """A twinkle for the bursts around the title: a four-pointed star with a warm glow."""
    w = h = 64
    d, canvas = fixed(w, h)
    d.defs.append('<radialGradient id="twinkle" cx="0.5" cy="0.5" r="0.5">'
                  '<stop offset="0" stop-color="#fff6b0" stop-opacity="0.9"/>'
                  '<stop offset="1" stop-color="#ffd23f" stop-opacity="0"/></radialGradient>')
    d.raw('<circle cx="32" cy="-32" r="30" fill="url(#twinkle)"/>')
    d.shape(star_points(32, 32, 28, 7, n=4, turn=90), "#ffffff", r=2, stroke=0)
    return out(d, canvas, "sparkle")


def background():
    w, h = 1080, 1920
    d, canvas = fixed(w, h)
    d.defs.append('<linearGradient id="ranksky" x1="0" y1="0" x2="0" y2="1">'
                  '<stop offset="0" stop-color="#59b8f5"/><stop offset="1" stop-color="#c9ecff"/>'
                  '</linearGradient>')
    d.raw('<rect x="0" y="-%d" width="%d" height="%d" fill="url(#ranksky)"/>' % (h, w, h))
    for i in range(7):
        x = 90 + i * 150
        d.raw('<circle cx="%d" cy="-%d" r="%d" fill="#ffffff" opacity="0.12"/>'
              % (x, 300 + (i * 577) % 1400, 60 + (i * 37) % 70))
    return out(d, canvas, "rank background")


def build():
    digits = [str(k) for k in range(10)]
    art = {
        "Sprites/rank/bg": background(),
        "Sprites/rank/topBar": top_bar(),
        "Sprites/rank/backBtn": back_button(),
        "Sprites/rank/pursePlate": purse_plate(),
        "Sprites/rank/scorePlate": score_plate(),
        "Sprites/rank/rail": rail(False),
        "Sprites/rank/railFill": rail(True),
        "Sprites/rank/node": node(),
        "Sprites/rank/rowPlate": row_plate(),
        "Sprites/rank/Box_Normal": box(False),
        "Sprites/rank/Box_Receive": box(True),
        "Sprites/rank/getBadge": claim_badge(),
        "Sprites/rank/boxMask": box_mask(),
        "Sprites/rank/sparkle": sparkle(),
        "Sprites/rank/marker": marker(),
        "Sprites/rank/score": digit_sheet(digits, 44, 60, 58, 10, "#ffffff", BLUE.dark, 8,
                                          under=14),
    }
    for point in tier_points():
        art["Sprites/rank/blue/%d" % point] = point_plate(point)
    return art
