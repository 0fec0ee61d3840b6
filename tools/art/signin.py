"""Art of the daily sign-in panel and the name field at the 1080 x 1920 reference (6 px outline):
the panel board with its ribbon, the ten day cards of the two cycles, today's glow, the claimed
stamp, the claim button, the rays behind a won car, and the name-refused badge.
Canvases are fixed sizes with the origin at the bottom-left, y up."""
import math

from svgkit import GOLD, OUTLINE, Tone, fmt, words
from interface import ORANGE, SKY, YELLOW, fixed, out
from versus import CREAM, LOSE, NAVY, coin_icon, gloss, label, slab, star

DAY_W, DAY_H = 180, 240
MINT = Tone(150, 0.55, 0.52)
BERRY = Tone(330, 0.70, 0.60)
# The tone of each day's header, day 1 to 5: a warm run that ends on the big day.
DAY_TONES = (SKY, MINT, BERRY, ORANGE, Tone(280, 0.55, 0.58))


def coin_pile(d, cx, cy, count):
    """One to three coins leaning on one another."""
    spots = ((0, 0),) if count == 1 else ((-22, -4), (22, -4)) if count == 2 else \
        ((-30, -8), (30, -8), (0, 14))
    for dx, dy in spots:
        coin_icon(d, cx + dx, cy + dy, 30)


def gift(d, cx, cy):
    """A wrapped present: the car days, whose car picture sits on top of it."""
    d.rect(cx - 50, cy - 40, 100, 72, BERRY, r=12)
    d.rect(cx - 58, cy + 26, 116, 26, BERRY.shifted(0.08), r=10)
    d.rect(cx - 10, cy - 40, 20, 92, GOLD, r=4, stroke=4)
    d.raw('<path d="M%s,%s q-30,-34 -4,-36 q14,0 4,36 q-10,-36 4,-36 q26,2 -4,36 z" fill="%s" '
          'stroke="%s" stroke-width="4"/>' % (fmt(cx), fmt(-(cy + 52)), GOLD.main, OUTLINE))


def day_card(day, amount, tone):
    """A day of the cycle: a coloured header naming the day over a cream face with its reward;
    `amount` None for a car day."""
    d, canvas = fixed(DAY_W, DAY_H)
    slab(d, 5, 5, DAY_W - 10, DAY_H - 10, CREAM, 26, lip=8)
    d.rect(5, DAY_H - 66, DAY_W - 10, 61, tone, r=26)
    gloss(d, 24, DAY_H - 22, DAY_W - 48, 8, 0.45)
    label(d, DAY_W / 2, DAY_H - 50, words("第%d天", "Day %d") % day, 38, room=DAY_W - 40)
    if amount is None:
        gift(d, DAY_W / 2, 104)
        label(d, DAY_W / 2, 22, words("赛车", "Car"), 34, fill=YELLOW.light, room=DAY_W - 40)
    else:
        coin_pile(d, DAY_W / 2, 112, 1 if amount < 100 else 2 if amount < 200 else 3)
        label(d, DAY_W / 2, 22, "%d" % amount, 42, fill=GOLD.light)
    return out(d, canvas, "sign-in day %d" % day)


def board():
    w, h = 960, 1000
    d, canvas = fixed(w, h)
    d.rect(5, 5, w - 10, h - 90, SKY.dark, r=64)
    d.rect(5, 17, w - 10, h - 102, SKY, r=64)
    d.rect(36, 46, w - 72, h - 200, CREAM, r=44)
    d.raw('<rect x="36" y="-%d" width="%d" height="%d" rx="44" fill="none" stroke="#ffffff" '
          'stroke-width="6" opacity="0.7"/>' % (h - 154, w - 72, h - 200))
    gloss(d, 70, h - 122, w - 140, 12, 0.5)
    # The ribbon across the top, its tails folded behind.
    for side in (-1, 1):
        x = w / 2 + side * 330
        tail = [(x - 70, h - 150), (x + 70, h - 150), (x + 70 + side * 40, h - 110),
                (x + 70, h - 70), (x - 70, h - 70)]
        d.shape(tail if side > 0 else [(2 * x - px, py) for px, py in tail], ORANGE.dark, r=6)
    d.rect(w / 2 - 330, h - 160, 660, 150, ORANGE, r=30)
    gloss(d, w / 2 - 300, h - 44, 600, 12, 0.45)
    label(d, w / 2, h - 112, words("每日签到", "Daily sign-in"), 78, room=520)
    for sx in (w / 2 - 290, w / 2 + 290):
        star(d, sx, h - 86, 26)
    return out(d, canvas, "sign-in board")


def today_glow():
    w, h = 212, 272
    d, canvas = fixed(w, h)
    d.raw('<rect x="6" y="-%d" width="%d" height="%d" rx="34" fill="none" stroke="%s" '
          'stroke-width="16"/>' % (h - 6, w - 12, h - 12, OUTLINE))
    d.raw('<rect x="6" y="-%d" width="%d" height="%d" rx="34" fill="none" stroke="%s" '
          'stroke-width="9"/>' % (h - 6, w - 12, h - 12, YELLOW.light))
    star(d, w - 26, h - 26, 24)
    return out(d, canvas, "today")


def claimed_stamp():
    d, canvas = fixed(DAY_W, DAY_H, stroke=0)
    d.raw('<rect x="5" y="-%d" width="%d" height="%d" rx="26" fill="%s" opacity="0.55"/>'
          % (DAY_H - 5, DAY_W - 10, DAY_H - 10, NAVY.main))
    d.circle(DAY_W / 2, DAY_H / 2, 50, MINT, stroke=6)
    d.raw('<path d="M%s,%s l22,22 l40,-46" fill="none" stroke="%s" stroke-width="22" '
          'stroke-linecap="round" stroke-linejoin="round"/><path d="M%s,%s l22,22 l40,-46" '
          'fill="none" stroke="#ffffff" stroke-width="11" stroke-linecap="round" '
          'stroke-linejoin="round"/>' % (fmt(DAY_W / 2 - 30), fmt(-(DAY_H / 2 + 2)), OUTLINE,
                                          fmt(DAY_W / 2 - 30), fmt(-(DAY_H / 2 + 2))))
    return out(d, canvas, "claimed")


def claim_button():
    w, h = 460, 150
    d, canvas = fixed(w, h)
    slab(d, 5, 5, w - 10, h - 12, YELLOW, 54, lip=14)
    gloss(d, 40, h - 38, w - 80, 12, 0.45)
    coin_icon(d, 92, 78, 40)
    label(d, 270, 56, words("领取", "Claim"), 66, room=280)
    return out(d, canvas, "claim button")


def car_rays():
    """Soft golden rays behind a won car."""
    s = 520
    d, canvas = fixed(s, s, stroke=0)
    c = s / 2
    d.defs.append('<radialGradient id="carglow" cx="0.5" cy="0.5" r="0.5">'
                  '<stop offset="0" stop-color="#fff6b8" stop-opacity="0.95"/>'
                  '<stop offset="1" stop-color="#ffd23f" stop-opacity="0"/></radialGradient>')
    for i in range(12):
        a0, a1 = math.radians(i * 30 - 6), math.radians(i * 30 + 6)
        d.raw('<path d="M%s,%s L%s,%s L%s,%s Z" fill="#ffe066" opacity="0.55"/>'
              % (fmt(c), fmt(-c), fmt(c + c * math.cos(a0)), fmt(-(c + c * math.sin(a0))),
                 fmt(c + c * math.cos(a1)), fmt(-(c + c * math.sin(a1)))))
    d.raw('<circle cx="%s" cy="-%s" r="%s" fill="url(#carglow)"/>' % (fmt(c), fmt(c), fmt(c * 0.8)))
    return out(d, canvas, "won car rays")


def name_refused():
    w, h = 560, 130
    d, canvas = fixed(w, h)
    slab(d, 5, 5, w - 10, h - 10, LOSE, 50, lip=10)
    gloss(d, 40, h - 34, w - 80, 10, 0.4)
    d.circle(70, h / 2 + 2, 38, YELLOW, stroke=6)
    d.rect(64, h / 2 - 6, 12, 36, OUTLINE, r=5, stroke=0)
    d.circle(70, h / 2 - 20, 7, OUTLINE, stroke=0)
    label(d, w / 2 + 40, h / 2 - 18, words("名字含有违禁内容", "That name is not allowed"), 46, room=w - 170)
    return out(d, canvas, "name refused")


def name_edit_frame(glow=YELLOW.light, title="name being typed"):
    """The glow around the name plate while the name is being typed; an orange one says the
    plate holds as many letters as it takes."""
    w, h = 590, 140
    d, canvas = fixed(w, h)
    for width, colour in ((18, OUTLINE), (9, glow)):
        d.raw('<rect x="9" y="-%d" width="%d" height="%d" rx="56" fill="none" stroke="%s" '
              'stroke-width="%d"/>' % (h - 9, w - 18, h - 18, colour, width))
    for x in (40, w - 40):
        star(d, x, h - 16, 16)
    return out(d, canvas, title)


FIRST_CYCLE = (100, 200, None, 300, None)
LATER_CYCLE = (50, 100, 50, 100, 150)


def build():
    art = {
        "Sprites/signin/board": board(),
        "Sprites/signin/today": today_glow(),
        "Sprites/signin/claimed": claimed_stamp(),
        "Sprites/signin/claimBtn": claim_button(),
        "Sprites/signin/carRays": car_rays(),
        "Sprites/menu/nameRefused": name_refused(),
        "Sprites/menu/nameEditFrame": name_edit_frame(),
        "Sprites/menu/nameFullFrame": name_edit_frame(ORANGE.main, "name field full"),
    }
    for day, amount in enumerate(FIRST_CYCLE, start=1):
        name = "Sprites/Bg_Day%d" % day + ("" if amount is None else "_%d" % amount)
        art[name] = day_card(day, amount, DAY_TONES[day - 1])
    for day, amount in enumerate(LATER_CYCLE, start=1):
        art["Sprites/Bg_Day%d_%d" % (day, amount)] = day_card(day, amount, DAY_TONES[day - 1])
    return art
