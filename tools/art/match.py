"""Art of the matchmaking screen at the 1080 x 1920 reference (6 px outline): the split sky
behind it, the player's and the opponent's cards with their car stages, the spinning search ring
around the match's VS badge, the title ribbon and the plate of the searching line. Canvases are fixed
sizes with the origin at the bottom-left, y up."""
import math

from svgkit import GOLD, OUTLINE, Tone, fmt, pt, words
from interface import ORANGE, SKY, fixed, out
from versus import BLUE, NAVY, gloss, label, ribbon, star_points, vs_badge

MINE = ORANGE.shifted(0.02)
THEIRS = BLUE.shifted(0.04)


def background():
    """Warm sky above, cool sky below, met by a bright band through the middle where the VS
    badge sits; soft rays spread from the badge."""
    w, h = 1080, 1920
    d, canvas = fixed(w, h)
    d.defs.append('<linearGradient id="warmsky" x1="0" y1="0" x2="0" y2="1">'
                  '<stop offset="0" stop-color="#ffb347"/><stop offset="1" '
                  'stop-color="#ffe09a"/></linearGradient>')
    d.defs.append('<linearGradient id="coolsky" x1="0" y1="0" x2="0" y2="1">'
                  '<stop offset="0" stop-color="#9edcff"/><stop offset="1" '
                  'stop-color="#3a9ee8"/></linearGradient>')
    d.defs.append('<radialGradient id="vsglow" cx="0.5" cy="0.5" r="0.5">'
                  '<stop offset="0" stop-color="#ffffff" stop-opacity="0.9"/>'
                  '<stop offset="0.45" stop-color="#fff6c0" stop-opacity="0.45"/>'
                  '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    # The split runs from a little above the middle on the left to a little below it on the
    # right, like the match's top bar.
    left, right = 1040, 880
    d.raw('<path d="M%s L%s L%s L%s Z" fill="url(#warmsky)"/>'
          % (pt(0, h), pt(w, h), pt(w, right), pt(0, left)))
    d.raw('<path d="M%s L%s L%s L%s Z" fill="url(#coolsky)"/>'
          % (pt(0, left), pt(w, right), pt(w, 0), pt(0, 0)))
    stripes = "".join('<path d="M%s L%s L%s L%s Z"/>'
                      % (pt(x, h), pt(x + 60, h), pt(x - 340, 0), pt(x - 400, 0))
                      for x in range(0, w + 480, 160))
    d.raw('<g fill="#ffffff" opacity="0.07">%s</g>' % stripes)
    cx, cy = 540, 960
    wedges = ""
    for i in range(18):
        a0 = math.radians(i * 20)
        a1 = math.radians(i * 20 + 9)
        wedges += '<path d="M%s L%s L%s Z"/>' % (
            pt(cx, cy), pt(cx + 1400 * math.cos(a0), cy + 1400 * math.sin(a0)),
            pt(cx + 1400 * math.cos(a1), cy + 1400 * math.sin(a1)))
    d.raw('<g fill="#ffffff" opacity="0.10">%s</g>' % wedges)
    d.raw('<path d="M%s L%s" stroke="#ffffff" stroke-width="46" opacity="0.55"/>'
          % (pt(-10, left + 2), pt(w + 10, right - 2)))
    d.raw('<path d="M%s L%s" stroke="#ffffff" stroke-width="14"/>'
          % (pt(-10, left + 2), pt(w + 10, right - 2)))
    d.raw('<circle cx="%d" cy="-%d" r="420" fill="url(#vsglow)"/>' % (cx, cy))
    return out(d, canvas, "matchmaking background")


def card(tone, mirror):
    """A side's card: a chunky rounded slab with a lighter well, the car's half marked by a
    soft spotlight on the side the car stands."""
    w, h = 940, 420
    d, canvas = fixed(w, h)
    d.rect(5, 5, w - 10, h - 10, tone.dark, r=56)
    d.rect(5, 17, w - 10, h - 22, d.shade(tone, 0.2, 0.85), r=56)
    d.rect(34, 44, w - 68, h - 92, tone.shifted(0.16), r=38, stroke=0)
    d.raw('<rect x="34" y="-%d" width="%d" height="%d" rx="38" fill="none" stroke="#ffffff" '
          'stroke-width="6" opacity="0.75"/>' % (h - 48, w - 68, h - 92))
    sx = w - 255 if mirror else 255
    d.defs.append('<radialGradient id="spot" cx="0.5" cy="0.5" r="0.5">'
                  '<stop offset="0" stop-color="#ffffff" stop-opacity="0.85"/>'
                  '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    d.raw('<ellipse cx="%s" cy="-%s" rx="220" ry="150" fill="url(#spot)"/>' % (fmt(sx), fmt(215)))
    gloss(d, 70, h - 36, w - 140, 12, 0.5)
    # Little stars in the corner away from the car.
    for i, (x, y, r) in enumerate(((80, 90, 16), (120, 60, 10), (150, 100, 8))):
        x = w - x if not mirror else x
        d.shape(star_points(x, y, r, r * 0.45), "#ffffff", r=1.5, stroke=0, solid=False)
    return out(d, canvas, "matchmaking card " + ("opponent" if mirror else "player"))


def car_stage():
    """The round podium the car stands on."""
    w, h = 360, 110
    d, canvas = fixed(w, h)
    d.ellipse(180, 44, 172, 38, Tone(230, 0.30, 0.32))
    d.ellipse(180, 60, 172, 40, GOLD.shifted(0.12))
    d.ellipse(180, 64, 140, 28, GOLD.shifted(0.22), solid=False)
    d.raw('<ellipse cx="140" cy="-72" rx="60" ry="9" fill="#ffffff" opacity="0.55"/>')
    return out(d, canvas, "car stage")


def search_ring():
    """The ring that spins around the VS badge while a match is sought: a dashed track with two
    bright comets chasing round it."""
    w = h = 460
    d, canvas = fixed(w, h)
    c, r = 230, 196
    d.raw('<circle cx="%d" cy="-%d" r="%d" fill="none" stroke="%s" stroke-width="30" '
          'opacity="0.35"/>' % (c, c, r, OUTLINE))
    d.raw('<circle cx="%d" cy="-%d" r="%d" fill="none" stroke="#ffffff" stroke-width="14" '
          'stroke-dasharray="22 26" opacity="0.9"/>' % (c, c, r))
    for start, colour in ((90, "#ffd23f"), (270, "#ff8a3d")):
        for k in range(10):
            a0 = math.radians(start - k * 7)
            a1 = math.radians(start - (k + 1) * 7)
            d.raw('<path d="M%s A%d %d 0 0 1 %s" fill="none" stroke="%s" stroke-width="%s" '
                  'stroke-linecap="round" opacity="%s"/>'
                  % (pt(c + r * math.cos(a0), c + r * math.sin(a0)), r, r,
                     pt(c + r * math.cos(a1), c + r * math.sin(a1)), colour,
                     fmt(26 - k * 1.6), fmt(1.0 - k * 0.09)))
        hx, hy = c + r * math.cos(math.radians(start)), c + r * math.sin(math.radians(start))
        d.circle(hx, hy, 20, colour, stroke=5, solid=False)
        d.circle(hx - 5, hy + 5, 6, "#ffffff", stroke=0, solid=False)
    return out(d, canvas, "search ring")


def title():
    w, h = 660, 170
    d, canvas = fixed(w, h)
    ribbon(d, 80, 580, 38, 112, ORANGE, bend=6, tail=66, drop=28)
    label(d, 330, 70, words("匹配对手", "Matchmaking"), 70, room=440)
    return out(d, canvas, "matchmaking title")


def search_plate():
    w, h = 760, 110
    d, canvas = fixed(w, h)
    d.rect(5, 5, w - 10, h - 10, NAVY.dark, r=50)
    d.rect(5, 11, w - 10, h - 16, NAVY, r=50)
    d.raw('<rect x="50" y="-%d" width="%d" height="10" rx="5" fill="#ffffff" opacity="0.16"/>'
          % (h - 24, w - 100))
    for x in (60, w - 60):
        d.circle(x, h / 2 + 3, 18, SKY, stroke=5, solid=False)
        d.circle(x - 5, h / 2 + 8, 5, "#ffffff", stroke=0, solid=False)
    return out(d, canvas, "searching plate")


def build():
    return {
        "Sprites/match/bg": background(),
        "Sprites/match/cardMine": card(MINE, False),
        "Sprites/match/cardOppent": card(THEIRS, True),
        "Sprites/match/carStage": car_stage(),
        "Sprites/match/quan": search_ring(),
        "Sprites/match/vsBadge": vs_badge(250),
        "Sprites/match/title": title(),
        "Sprites/match/searchPlate": search_plate(),
    }
