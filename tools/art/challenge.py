"""Art of the challenge run at the 1080 x 1920 reference (6 px outline): the play screen's top
bar, round counter and best-round plate, the settings button with its drop-down panel, and the
height-record marker that stands in the play field (100 px per world unit). Canvases are fixed
sizes with the origin at the bottom-left, y up."""
import math

from svgkit import GOLD, OUTLINE, Tone, fmt, pt
from interface import ORANGE, SKY, fixed, out, round_button
from versus import NAVY, drop_panel, round_panel, star, trophy

SUN = Tone(38, 0.96, 0.58)  # the challenge bar: warmer and lighter than the versus orange
MINT = Tone(168, 0.62, 0.50)  # the record marker's flag


def up_bar():
    """The top bar behind the purse, best round and next-car preview: one warm band with soft
    diagonal stripes and a dark lower edge."""
    w, h = 1080, 240
    d, canvas = fixed(w, h)
    gid = d.shade(SUN, 0.55, 0.86)
    d.raw('<rect x="-10" y="%s" width="%d" height="%d" fill="%s"/>' % (fmt(-(h + 10)), w + 20,
                                                                       h - 10, gid))
    stripes = "".join('<path d="M%s L%s L%s L%s Z"/>' % (pt(x, h), pt(x + 40, h),
                                                         pt(x - 60, 20), pt(x - 100, 20))
                      for x in range(40, w + 120, 120))
    d.raw('<g fill="#ffffff" opacity="0.1">%s</g>' % stripes)
    d.raw('<rect x="0" y="-26" width="%d" height="8" fill="#ffffff" opacity="0.3"/>' % w)
    d.raw('<path d="M-6,%s L%s" stroke="%s" stroke-width="8"/>' % (fmt(-20), pt(w + 6, 20),
                                                                   OUTLINE))
    return out(d, canvas, "challenge top bar")


def best_plate():
    """The plate of the best round: a trophy disc and a dark well for the text beside it."""
    w, h = 340, 84
    d, canvas = fixed(w, h)
    d.rect(34, 10, w - 40, h - 20, NAVY, r=30)
    d.raw('<rect x="92" y="-62" width="220" height="7" rx="3.5" fill="#ffffff" opacity="0.16"/>')
    d.circle(42, 42, 38, Tone(275, 0.62, 0.55), solid=False)
    trophy(d, 42, 43, 50)
    return out(d, canvas, "best round plate")


def gear(d, cx, cy, r_out, r_in, teeth, fill):
    pts = []
    for i in range(teeth * 4):
        a = math.radians(90 + i * 360.0 / (teeth * 4) - 360.0 / (teeth * 8))
        r = r_out if (i % 4) in (1, 2) else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d.shape(pts, fill, r=4, stroke=6)
    d.circle(cx, cy, r_in * 0.42, SKY.dark, stroke=6, solid=False)


def setting_button():
    d, canvas = fixed(160, 160)
    c = round_button(d, 160, SKY)
    gear(d, c, c + 2, 48, 36, 8, "#ffffff")
    return out(d, canvas, "settings button")


def height_marker():
    """The best tower height across the field: a dashed gold line at its middle height with a
    flag and a star at its right end. The pivot sits on the line."""
    w, h = 660, 120
    line_y = 40
    d, canvas = fixed(w, h, stroke=4)
    d.raw('<line x1="12" y1="%s" x2="560" y2="%s" stroke="%s" stroke-width="14" '
          'stroke-linecap="round" stroke-dasharray="34 22"/>'
          % (fmt(-line_y), fmt(-line_y), OUTLINE))
    d.raw('<line x1="12" y1="%s" x2="560" y2="%s" stroke="%s" stroke-width="7" '
          'stroke-linecap="round" stroke-dasharray="34 22"/>'
          % (fmt(-line_y), fmt(-line_y), GOLD.light))
    pole = 572
    d.rect(pole - 5, line_y - 24, 10, 100, OUTLINE, r=4, stroke=0)
    flag = [(pole + 4, line_y + 26), (w - 10, line_y + 26), (w - 30, line_y + 52),
            (w - 10, line_y + 76), (pole + 4, line_y + 76)]
    d.shape(flag, MINT, r=5, stroke=4)
    star(d, pole + 34, line_y + 51, 17, GOLD, stroke=None)
    d.circle(pole, line_y - 24, 12, GOLD, stroke=4, solid=False)
    return out(d, canvas, "height record marker", pivot=[0.5, line_y / h])


def build():
    return {
        "Sprites/challenge/upBar": up_bar(),
        "Sprites/challenge/roundPanel": round_panel(560, 150, 220, ORANGE, "challenge round counter"),
        "Sprites/challenge/bestPlate": best_plate(),
        "Sprites/challenge/settingBtn": setting_button(),
        "Sprites/challenge/settingPanel": drop_panel(180, 400, "settings drop-down"),
        "Sprites/challenge/heightMarker": height_marker(),
    }
