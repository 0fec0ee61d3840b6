"""Art of the match of two people on one device at the 1080 x 1920 reference (6 px outline): the
main menu's round button with two cars stacked, the players' badges, the blank turn ribbons
the players' names are written on, the winner's header, the result's rematch and back buttons,
and the card before the first turn with its ribbon and start button. Texts are written over
the art by the game (its words are in one table), so none is drawn here but the badges' 1P and
2P. Canvases are fixed sizes with the origin at the bottom-left, y up."""
import math

from svgkit import GOLD, OUTLINE, Tone, fmt
from interface import ORANGE, SKY, YELLOW, arc_path, fixed, out, outlined_stroke
from menu import SIDE_BUTTON, side_button_base
from versus import BLUE, CREAM, NAVY, gloss, label, result_panel, ribbon, slab, star, star_points

MINT = Tone(165, 0.60, 0.50)
CORAL = Tone(8, 0.85, 0.62)


def toy_car(d, x, y, w, tone, tilt=0.0):
    """A chunky toy car w pixels long standing on (x, y), the middle of its wheels' base line,
    tipped by `tilt` degrees as a car on a tower leans."""
    k = w / 120.0
    d.raw('<g transform="rotate(%s %s %s)">' % (fmt(-tilt), fmt(x), fmt(-y)))
    body = [(x - 60 * k, y + 14 * k, 10 * k), (x + 60 * k, y + 14 * k, 10 * k),
            (x + 60 * k, y + 40 * k, 10 * k), (x + 30 * k, y + 44 * k, 6 * k),
            (x + 16 * k, y + 68 * k, 10 * k), (x - 34 * k, y + 68 * k, 10 * k),
            (x - 48 * k, y + 44 * k, 6 * k), (x - 60 * k, y + 40 * k, 10 * k)]
    d.shape(body, tone, r=10 * k, stroke=5)
    d.shape([(x - 28 * k, y + 46 * k), (x + 10 * k, y + 46 * k), (x + 4 * k, y + 60 * k),
             (x - 24 * k, y + 60 * k)], Tone(200, 0.8, 0.86), r=3 * k, stroke=4)
    d.raw('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="#ffffff" opacity="0.4"/>'
          % (fmt(x - 50 * k), fmt(-(y + 36 * k)), fmt(40 * k), fmt(6 * k), fmt(3 * k)))
    for s in (-1, 1):
        d.circle(x + s * 34 * k, y + 12 * k, 15 * k, OUTLINE, stroke=0, solid=False)
        d.circle(x + s * 34 * k, y + 12 * k, 6 * k, "#e8e8f0", stroke=0, solid=False)
    d.raw('</g>')


def duo_button():
    """The main menu's way in, mirroring the shop and rank buttons: two cars stacked on a round
    mint button, over the plate its word is written on."""
    d, canvas = fixed(SIDE_BUTTON, SIDE_BUTTON)
    c = side_button_base(d, MINT)
    # A little plank for the pair to stand on, like the table.
    d.rect(c - 66, c - 26, 132, 16, Tone(28, 0.55, 0.5), r=6, stroke=5)
    toy_car(d, c - 4, c - 10, 104, CORAL)
    toy_car(d, c + 8, c + 48, 90, YELLOW, tilt=-8)
    d.rect(c - 82, 4, 164, 58, NAVY, r=28)
    return out(d, canvas, "two players button")


def player_badge(n, tone):
    w = h = 140
    d, canvas = fixed(w, h)
    c = 70
    d.shape(star_points(c, c - 4, 66, 56, n=12, turn=0), tone.dark, r=4, stroke=5)
    d.shape(star_points(c, c + 2, 66, 56, n=12, turn=0), tone, r=4, stroke=5)
    d.circle(c, c + 2, 44, tone.shifted(0.14), stroke=5, solid=False)
    label(d, c, c - 16, "%dP" % n, 50, width=9)
    d.raw('<ellipse cx="%s" cy="%s" rx="14" ry="7" fill="#ffffff" opacity="0.5" '
          'transform="rotate(-30 %s %s)"/>' % (fmt(c - 26), fmt(-(c + 28)), fmt(c - 26), fmt(-(c + 28))))
    return out(d, canvas, "player %d badge" % n)


def turn_ribbon(tone, side):
    w, h = 600, 160
    d, canvas = fixed(w, h)
    ribbon(d, 70, 530, 36, 104, tone, tail=62, drop=28)
    return out(d, canvas, "turn ribbon " + side)


def win_header():
    w, h = 820, 300
    d, canvas = fixed(w, h)
    bend = 22
    ribbon(d, 110, 710, 56, 150, ORANGE, bend=bend, tail=96, drop=40)
    for x, y, r in ((410, 262, 34), (300, 240, 24), (520, 240, 24)):
        d.shape(star_points(x, y - 4, r, r * 0.5), GOLD.dark, r=r * 0.08)
        star(d, x, y, r, GOLD)
    return out(d, canvas, "winner's header")


def rematch_icon(d, cx, cy, r):
    d.circle(cx, cy - 4, r, ORANGE.dark, solid=False)
    d.circle(cx, cy, r, ORANGE, solid=False)
    # Two arrows chasing each other round: the other player starts.
    for a0, a1 in ((160, 20), (-20, -160)):
        outlined_stroke(d, arc_path(cx, cy, r * 0.52, a0, a1), 9, "#ffffff")
        ax = cx + r * 0.52 * math.cos(math.radians(a1))
        ay = cy + r * 0.52 * math.sin(math.radians(a1))
        s = 1 if a1 > 0 else -1
        d.shape([(ax - 13, ay + s * 4), (ax + 13, ay + s * 4), (ax, ay - s * 16)][::s], "#ffffff",
                r=3, stroke=5)


def rematch_button():
    w, h = 560, 170
    d, canvas = fixed(w, h)
    slab(d, 5, 5, w - 10, h - 12, YELLOW, 56, lip=14)
    gloss(d, 44, h - 40, w - 88, 13, 0.45)
    rematch_icon(d, 92, 90, 50)
    return out(d, canvas, "rematch button")


def plain_button(w, h, tone, title):
    d, canvas = fixed(w, h)
    slab(d, 5, 5, w - 10, h - 12, tone, min(56, h / 2 - 8), lip=12)
    gloss(d, 40, h - 38, w - 80, 12, 0.45)
    return out(d, canvas, title)


def card_ribbon():
    w, h = 660, 170
    d, canvas = fixed(w, h)
    ribbon(d, 80, 580, 38, 112, ORANGE, bend=6, tail=66, drop=28)
    return out(d, canvas, "name card ribbon")


def build():
    return {
        "Sprites/menu/duoBtn": duo_button(),
        "Sprites/duo/playerBadge1": player_badge(1, ORANGE),
        "Sprites/duo/playerBadge2": player_badge(2, BLUE),
        "Sprites/duo/turnLeft": turn_ribbon(ORANGE, "left"),
        "Sprites/duo/turnRight": turn_ribbon(SKY, "right"),
        "Sprites/duo/winHeader": win_header(),
        "Sprites/duo/rematchBtn": rematch_button(),
        "Sprites/duo/backBtn": plain_button(460, 140, SKY, "back to the menu button"),
        "Sprites/duo/startBtn": plain_button(480, 150, YELLOW, "start button"),
        "Sprites/duo/nameCard": result_panel(CREAM, "name card", h=880),
        "Sprites/duo/cardRibbon": card_ribbon(),
    }
