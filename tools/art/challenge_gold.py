"""Art of the challenge's extras: the floating gold pickup (a world sprite at 100 px per unit,
4 px outline), and on the interface at the 1080 x 1920 reference (6 px outline) the next-car
preview frame, the refresh button, the wind icon and the wind streak the wind effect streams.
Canvases are fixed sizes with the origin at the bottom-left, y up."""
import math

from svgkit import GOLD, OUTLINE, Tone, fitted, fmt, pt, words
from interface import SKY, YELLOW, arc_path, fixed, out, outlined_stroke, round_button
from versus import gloss, slab

FRAME = Tone(200, 0.72, 0.62)
WELL = Tone(200, 0.60, 0.90)
WIND = Tone(195, 0.85, 0.93)


def sparkle(d, cx, cy, r, opacity=1.0):
    """A four-pointed white glint."""
    s = r * 0.22
    pts = [(cx, cy + r), (cx + s, cy + s), (cx + r, cy), (cx + s, cy - s), (cx, cy - r),
           (cx - s, cy - s), (cx - r, cy), (cx - s, cy + s)]
    d.raw('<path d="M%s Z" fill="#ffffff" opacity="%s"/>'
          % (" L".join(pt(x, y) for x, y in pts), fmt(opacity)))


def star_path(cx, cy, r_out, r_in):
    pts = []
    for i in range(10):
        a = math.radians(90 + i * 36)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def gold_pickup():
    """A fat gold coin with a star, in a soft halo, with a glint: it floats over the tower."""
    w = h = 120
    d, canvas = fixed(w, h, stroke=4)
    c = 60
    d.circle(c, c, 56, "#fff3a8", stroke=0, solid=False, opacity=0.35)
    d.circle(c, c, 47, "#fff6c4", stroke=0, solid=False, opacity=0.45)
    d.circle(c, c - 4, 38, GOLD.shifted(-0.14), solid=False)  # the coin's rim, seen below
    d.circle(c, c + 1, 38, GOLD, solid=False)
    d.circle(c, c + 1, 28, GOLD.shifted(0.1), stroke=3, solid=False)
    d.shape(star_path(c, c, 19, 8.5), GOLD.shifted(-0.08), r=2, stroke=3)
    d.raw('<ellipse cx="%s" cy="%s" rx="12" ry="6" fill="#ffffff" opacity="0.65" '
          'transform="rotate(-35 %s %s)"/>' % (fmt(c - 18), fmt(-(c + 22)), fmt(c - 18),
                                                 fmt(-(c + 22))))
    sparkle(d, c + 34, c + 34, 13)
    sparkle(d, c - 38, c - 26, 7, 0.85)
    return out(d, canvas, "gold pickup")


def next_car_frame():
    """The panel the next car's picture sits in: a sky-blue slab with a light well and the
    label "下一个" on its top band."""
    w, h = 260, 210
    d, canvas = fixed(w, h)
    slab(d, 5, 5, w - 10, h - 10, FRAME, 34, lip=7)
    gloss(d, 36, h - 28, w - 72, 10)
    d.rect(20, 22, w - 40, 130, WELL.dark, r=24, stroke=5)
    d.rect(20, 28, w - 40, 124, "#f2fbff", r=24, stroke=0)
    nxt = words("下一个", "Next")
    d.text(w / 2, 164, nxt, fitted(nxt, 38, w - 60), stroke_w=8)
    return out(d, canvas, "next car frame")


def refresh_button():
    """A round yellow button with two chasing arrows, and a small video badge: swap the piece
    after a video."""
    size = 180
    d, canvas = fixed(size, size)
    c = round_button(d, size, YELLOW)
    r = 40
    for start in (160, -20):
        end = start - 130
        outlined_stroke(d, arc_path(c, c + 2, r, start, end), 14, "#ffffff")
        ax = c + r * math.cos(math.radians(end))
        ay = c + 2 + r * math.sin(math.radians(end))
        # The head points along the arc's clockwise travel.
        t = math.radians(end - 90)
        n = math.radians(end)
        tip = (ax + 22 * math.cos(t), ay + 22 * math.sin(t))
        b1 = (ax + 16 * math.cos(n), ay + 16 * math.sin(n))
        b2 = (ax - 16 * math.cos(n), ay - 16 * math.sin(n))
        d.shape([b1, tip, b2], "#ffffff", r=3, stroke=5)
    # The video badge in the lower right.
    bx, by = size - 44, 40
    d.rect(bx - 30, by - 20, 52, 40, SKY, r=9, stroke=5)
    d.shape([(bx + 20, by - 10), (bx + 36, by - 18), (bx + 36, by + 18), (bx + 20, by + 10)],
            SKY.dark, r=3, stroke=5)
    d.shape([(bx - 12, by - 10), (bx + 6, by), (bx - 12, by + 10)], "#ffffff", r=2, stroke=0)
    return out(d, canvas, "refresh button")


def wind_icon():
    """Three wind curls blowing towards +x in a round sky badge (mirrored by the game for a
    wind towards -x)."""
    w, h = 200, 150
    d, canvas = fixed(w, h)
    slab(d, 6, 8, w - 12, h - 16, SKY, 58, lip=6)
    gloss(d, 40, h - 34, w - 80, 10, 0.35)
    for y, x0, x1, curl in ((100, 34, 140, 16), (75, 26, 160, 0), (50, 44, 130, -14)):
        if curl:
            s = 1 if curl > 0 else -1
            path = ("M%s L%s A%s %s 0 1 %d %s"
                    % (pt(x0, y), pt(x1, y), fmt(abs(curl)), fmt(abs(curl)),
                       0 if s > 0 else 1, pt(x1, y + 2 * curl)))
        else:
            path = "M%s L%s" % (pt(x0, y), pt(x1, y))
        outlined_stroke(d, path, 10, "#ffffff")
    head = [(160, 93), (180, 75), (160, 57)]
    d.shape(head, "#ffffff", r=3, stroke=5)
    return out(d, canvas, "wind icon")


def wind_streak():
    """One streak of the wind effect: a white dash that tapers towards its tail (+x); the
    effect streams it towards -x."""
    w, h = 96, 18
    d, canvas = fixed(w, h, stroke=0)
    d.raw('<defs><linearGradient id="fade" x1="0" y1="0" x2="1" y2="0">'
          '<stop offset="0" stop-color="#ffffff" stop-opacity="1"/>'
          '<stop offset="1" stop-color="%s" stop-opacity="0"/></linearGradient></defs>'
          '<path d="M%s Q%s %s L%s L%s Q%s %s Z" fill="url(#fade)"/>'
          % (WIND.main, pt(9, 9), pt(2, 9), pt(9, 16), pt(92, 10), pt(92, 8), pt(2, 9), pt(9, 2)))
    return out(d, canvas, "wind streak")


def build():
    return {
        "Sprites/challenge/cold": gold_pickup(),
        "Sprites/challenge/nextCarFrame": next_car_frame(),
        "Sprites/challenge/refreshBtn": refresh_button(),
        "Sprites/challenge/windIcon": wind_icon(),
        "Sprites/challenge/windStreak": wind_streak(),
    }
