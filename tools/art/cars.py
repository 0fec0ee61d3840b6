"""The 36 cars, side view facing right, 100 px per world unit, ground at y = 0."""
import math

from svgkit import (CHROME, DARK, GLASS, GOLD, GREY, LAMP, OUTLINE, RED, WHITE, Tone, clip_box,
                    clip_half, fmt, inset, pt)


# -- SVG snippets for clipped decoration (y-up pixels) ---------------------------------------

def band(x, y, w, h, fill, opacity=1.0):
    return '<rect x="%s" y="%s" width="%s" height="%s" fill="%s" opacity="%s"/>' % (
        fmt(x), fmt(-(y + h)), fmt(w), fmt(h), fill, fmt(opacity))


def blob(points, fill, opacity=1.0):
    return '<polygon points="%s" fill="%s" opacity="%s"/>' % (
        " ".join(pt(x, y) for x, y in points), fill, fmt(opacity))


def checkers(x0, x1, y, size, a, b):
    out = []
    for row in range(2):
        for k in range(int((x1 - x0) / size) + 1):
            out.append(band(x0 + k * size, y + row * size, size, size, a if (k + row) % 2 else b))
    return "".join(out)


def flames(x0, y0, length, height, colours):
    out = []
    for i, c in enumerate(colours):
        s = 1 - i * 0.28
        pts = [(x0, y0 + height * (1 - s) / 2)]
        tips = 4
        for k in range(tips):
            fx = x0 + length * s * (k + 0.5) / tips
            pts.append((fx + length * 0.16 * s, y0 + height * (0.5 + 0.5 * s) - k * 2))
            pts.append((x0 + length * s * (k + 1) / tips, y0 + height * 0.55))
        pts.append((x0 + length * s * 1.05, y0 + height * 0.5))
        pts.append((x0 + length * s * 0.8, y0 + height * (1 - s) / 2 + 2))
        pts.append((x0, y0 + height * (1 - s) / 2 + height * s * 0.1))
        out.append(blob(pts, c))
    return "".join(out)


# -- parts -----------------------------------------------------------------------------------

def wheel(d, x, r, hub=CHROME, y=None, whitewall=False):
    cy = r if y is None else y
    d.circle(x, cy, r, DARK)
    if whitewall:
        d.circle(x, cy, r * 0.72, WHITE.main, stroke=2.5, solid=False)
    d.circle(x, cy, r * 0.5, hub, stroke=3, solid=False)
    d.circle(x, cy, r * 0.16, DARK.light, stroke=0, solid=False)


def windows(d, frame, y_min, cuts, gap=3.0, depth=6.0, glare=True):
    """Glass panes inside the convex `frame`, above `y_min`, split at the x positions `cuts`."""
    inner = clip_half(inset(frame, depth), 0, 1, -y_min)
    if len(inner) < 3:
        return
    xs = [min(p[0] for p in inner) - 1] + list(cuts) + [max(p[0] for p in inner) + 1]
    for a, b in zip(xs, xs[1:]):
        pane = clip_box(inner, a + (gap if a != xs[0] else 0), b - (gap if b != xs[-1] else 0),
                        -1e9, 1e9)
        if len(pane) < 3:
            continue
        px0 = min(p[0] for p in pane)
        py0, py1 = min(p[1] for p in pane), max(p[1] for p in pane)
        deco = ()
        if glare and px0 + 8 < max(p[0] for p in pane):
            deco = (blob([(px0 + 4, py0), (px0 + 12, py0), (px0 + 22, py1), (px0 + 14, py1)],
                         "#ffffff", 0.55),)
        d.shape(pane, GLASS, r=4, stroke=3, solid=False, deco=deco)


def headlight(d, x, y, w=8, h=8):
    d.shape([(x - w, y), (x, y), (x, y + h), (x - w, y + h)], LAMP, r=3, stroke=2.5, solid=False)


def taillight(d, x, y, w=7, h=9):
    d.shape([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], RED, r=2.5, stroke=2.5, solid=False)


def bumper(d, x, y, w, h=8, tone=GREY):
    d.rect(x, y, w, h, tone, r=3.5, stroke=3)


def door(d, x, y0, y1, tone):
    d.line([(x, y0), (x, y1)], width=2.5, colour=tone.dark)
    d.line([(x + 7, y1 - 8), (x + 15, y1 - 8)], width=3, colour=tone.dark)


def beacon(d, x, y, tone, w=16, h=9):
    d.shape([(x - w / 2, y), (x + w / 2, y), (x + w / 2 - 2, y + h), (x - w / 2 + 2, y + h)],
            tone, r=4, stroke=3)


def auto(d, t, L, wr, wx, sill, belt, cab, cuts, nose=0.5, hood_in=12, rear_in=8, deco=(),
         cab_tone=None, cab_r=12, doors=None, hub=CHROME):
    """A car: cabin (rear-bottom x, front-bottom x, front-top x, rear-top x, roof y) on a body
    running from the sill to the belt line."""
    rb, fb, ft, rt, roof = cab
    frame = [(rb, belt - 10, 3), (fb, belt - 10, 3), (ft, roof, cab_r), (rt, roof, cab_r)]
    d.shape(frame, cab_tone or t, r=cab_r)
    windows(d, [p[:2] for p in frame], belt + 3, cuts)
    body = [(3, sill, 8), (L - 3, sill, 8), (L, sill + (belt - sill) * nose, 10),
            (L - hood_in, belt, 10), (rear_in, belt, 10), (0, sill + (belt - sill) * 0.7, 8)]
    d.shape(body, t, r=10, deco=deco)
    for x in (doors if doors is not None else cuts):
        door(d, x, sill + 6, belt - 2, t)
    headlight(d, L - 3, belt - 18)
    taillight(d, 2, belt - 18)
    bumper(d, L - 14, sill - 3, 17)
    bumper(d, -3, sill - 3, 16)
    for x in wx:
        wheel(d, x, wr, hub)
    return body


def truck_cab(d, t, x0, x1, sill, top, wr_gap=0):
    """A forward cab facing right, with a side window and windscreen."""
    frame = [(x0, sill), (x1 - 2, sill), (x1, sill + 24), (x1 - 3, top - 26), (x1 - 20, top),
             (x0, top)]
    d.shape([(frame[0][0], frame[0][1], 6), (frame[1][0], frame[1][1], 6), frame[2] + (6,),
             frame[3] + (8,), frame[4] + (14,), (x0, top, 8)], t, r=8)
    windows(d, frame, top - 40, [], depth=7)
    headlight(d, x1 - 1, sill + 12)
    bumper(d, x1 - 12, sill - 4, 15, h=10)
    return frame


def chassis(d, x0, x1, y):
    d.rect(x0, y - 5, x1 - x0, 12, DARK, r=4, stroke=3)


# -- the cars --------------------------------------------------------------------------------

def hatchback(d, t):
    auto(d, t, 150, 17, (34, 118), 16, 50, (8, 122, 94, 14, 86), [62],
         deco=(band(0, 30, 150, 5, "#ffffff", 0.8),))


def sedan(d, t):
    auto(d, t, 178, 18, (38, 140), 16, 50, (36, 132, 110, 54, 88), [86], rear_in=10)


def estate(d, t):
    auto(d, t, 184, 18, (38, 146), 16, 50, (10, 136, 112, 14, 88), [56, 100],
         deco=(band(0, 26, 184, 4, t.dark),))
    d.line([(22, 92), (104, 92)], width=4, colour=OUTLINE)


def taxi(d, t):
    auto(d, t, 178, 18, (38, 140), 16, 50, (30, 138, 116, 46, 88), [86], rear_in=10,
         deco=(checkers(0, 178, 24, 7, "#2b2340", "#ffffff"),))
    d.rect(66, 88, 42, 16, WHITE, r=5, stroke=3)
    d.text(87, 92, "TAXI", 12, fill=t.dark, stroke_w=0)


def police(d, t):
    auto(d, t, 180, 18, (38, 142), 16, 50, (36, 134, 112, 54, 88), [86], rear_in=10,
         deco=(band(58, 0, 72, 60, "#ffffff"), band(0, 28, 180, 5, t.dark)))
    beacon(d, 76, 88, RED, w=18)
    beacon(d, 95, 88, Tone(215, 0.9, 0.55), w=18)
    d.raw('<polygon points="%s" fill="%s" stroke="%s" stroke-width="2"/>' % (
        " ".join(pt(94 + 9 * math.cos(math.pi / 2 + k * math.pi / 5) * (1 if k % 2 == 0 else 0.45),
                    34 + 9 * math.sin(math.pi / 2 + k * math.pi / 5) * (1 if k % 2 == 0 else 0.45))
                 for k in range(10)), GOLD.main, OUTLINE))


def mini(d, t):
    auto(d, t, 128, 16, (27, 102), 15, 46, (10, 106, 92, 16, 82), [56], cab_tone=WHITE,
         deco=(band(0, 30, 128, 4, "#ffffff"), band(0, 24, 128, 3, "#ffffff")))


def beetle(d, t):
    L = 140
    dome = [(4, 16, 8), (L - 4, 16, 8), (L, 36, 14), (L - 22, 60, 26), (L * 0.56, 90, 40),
            (26, 84, 30), (0, 40, 16)]
    d.ellipse(32, 22, 26, 18, t.dark, solid=True)
    d.ellipse(L - 32, 22, 26, 18, t.dark, solid=True)
    d.shape(dome, t, r=20)
    frame = [(28, 52), (L - 40, 52), (L - 42, 60), (L * 0.56, 80), (36, 76)]
    windows(d, frame, 50, [74], depth=2)
    door(d, 72, 22, 50, t)
    headlight(d, L - 6, 38, 10, 10)
    taillight(d, 4, 40)
    bumper(d, L - 12, 12, 15)
    bumper(d, -3, 12, 15)
    wheel(d, 32, 16)
    wheel(d, L - 32, 16)


def suv(d, t):
    d.circle(-2, 56, 15, DARK)
    d.circle(-2, 56, 7, CHROME, stroke=3, solid=False)
    auto(d, t, 186, 21, (42, 146), 20, 62, (10, 142, 122, 14, 106), [60, 102], hood_in=14,
         deco=(band(0, 36, 186, 6, t.light),))
    d.line([(26, 112), (108, 112)], width=5, colour=OUTLINE)
    d.line([(40, 106), (40, 112)], width=4)
    d.line([(94, 106), (94, 112)], width=4)


def pickup(d, t):
    L = 192
    frame = [(92, 52, 3), (150, 52, 3), (134, 98, 12), (94, 100, 10)]
    d.shape(frame, t, r=10)
    windows(d, [p[:2] for p in frame], 64, [])
    body = [(3, 18, 8), (L - 3, 18, 8), (L, 44, 10), (L - 16, 62, 10), (0, 66, 6)]
    d.shape(body, t, r=8, deco=(band(0, 36, L, 6, "#ffffff", 0.85),))
    d.line([(6, 62), (86, 62)], width=3, colour=t.dark)
    door(d, 100, 26, 58, t)
    headlight(d, L - 3, 44)
    taillight(d, 2, 46)
    bumper(d, L - 14, 15, 17)
    bumper(d, -3, 15, 16)
    wheel(d, 40, 19)
    wheel(d, 152, 19)


def van(d, t):
    L = 186
    body = [(3, 18, 8), (L - 3, 18, 8), (L, 50, 12), (L - 6, 62, 12), (L - 40, 108, 16),
            (6, 112, 14), (0, 96, 10)]
    d.shape(body, t, r=14, deco=(band(0, 40, L, 8, "#ffffff", 0.85),))
    windows(d, [(4, 64), (L - 10, 64), (L - 42, 106), (6, 108)], 66, [58, 110], depth=6)
    door(d, 112, 24, 62, t)
    door(d, 60, 24, 62, t)
    headlight(d, L - 2, 50)
    taillight(d, 2, 54)
    bumper(d, L - 14, 15, 17)
    bumper(d, -3, 15, 16)
    wheel(d, 38, 19)
    wheel(d, 148, 19)


def camper(d, t):
    L = 212
    body = [(3, 18, 8), (L - 3, 18, 8), (L, 48, 12), (L - 8, 60, 10), (L - 36, 96, 10),
            (L - 30, 104, 4), (L - 26, 124, 10), (8, 130, 16), (0, 110, 10)]
    d.shape(body, WHITE, r=12, deco=(
        blob([(0, 40), (L, 40), (L, 58), (150, 58), (110, 90), (60, 92), (90, 58), (0, 58)],
             t.main), band(0, 36, L, 4, t.dark), band(0, 104, L - 20, 6, t.main)))
    windows(d, [(L - 44, 60), (L - 10, 60), (L - 38, 94)], 62, [], depth=4)
    d.rect(24, 70, 40, 24, GLASS, r=5, stroke=3)
    d.rect(104, 64, 28, 28, GLASS, r=5, stroke=3)
    d.rect(140, 28, 24, 50, WHITE.shifted(-0.05), r=5, stroke=3)
    headlight(d, L - 2, 46)
    taillight(d, 2, 50)
    bumper(d, L - 14, 15, 17)
    bumper(d, -3, 15, 16)
    wheel(d, 44, 19)
    wheel(d, 170, 19)


def ice_cream(d, t):
    L = 190
    body = [(3, 18, 8), (L - 3, 18, 8), (L, 50, 12), (L - 6, 60, 10), (L - 34, 104, 14),
            (6, 108, 14), (0, 96, 10)]
    d.ellipse(70, 128, 18, 16, Tone(330, 0.7, 0.86), solid=True)
    d.shape([(56, 104), (84, 104), (70, 140)], Tone(35, 0.75, 0.62), r=3, stroke=3)
    d.ellipse(70, 144, 17, 14, Tone(330, 0.7, 0.86), solid=True)
    d.circle(70, 160, 6, RED)
    sprinkles = "".join(band(x, y, 6, 3, c) for x, y, c in
                        ((20, 30, "#ffd23a"), (56, 26, "#5ad1ff"), (96, 32, "#ffffff"),
                         (130, 26, "#7be07b"), (34, 48, "#ffffff"), (118, 48, "#ffd23a")))
    d.shape(body, t, r=14, deco=(sprinkles,))
    d.rect(24, 60, 90, 36, GLASS, r=6, stroke=3)
    awning = [(18, 96), (120, 96), (124, 86), (14, 86)]
    stripes = "".join(band(14 + k * 14, 80, 7, 20, "#ffffff") for k in range(8))
    d.shape(awning, RED, r=3, stroke=3, solid=False, deco=(stripes,))
    windows(d, [(L - 40, 60), (L - 10, 60), (L - 36, 100), (L - 40, 100)], 62, [], depth=4)
    headlight(d, L - 2, 48)
    taillight(d, 2, 52)
    bumper(d, L - 14, 15, 17)
    bumper(d, -3, 15, 16)
    wheel(d, 40, 19)
    wheel(d, 150, 19)


def delivery(d, t):
    L = 196
    box = [(0, 20, 6), (150, 20, 4), (150, 128, 6), (2, 128, 12)]
    d.shape(box, t.shifted(0.1), r=10, deco=(band(0, 30, 150, 8, t.dark),))
    d.rect(42, 56, 56, 44, Tone(30, 0.55, 0.6), r=4, stroke=3)
    d.rect(64, 56, 12, 44, Tone(45, 0.8, 0.8), r=0, stroke=0, solid=False)
    d.line([(42, 78), (98, 78)], width=3, colour=Tone(30, 0.55, 0.4).main)
    truck_cab(d, t, 140, L, 20, 100)
    chassis(d, 6, 190, 20)
    taillight(d, 0, 34)
    wheel(d, 40, 20)
    wheel(d, 158, 20)


def ambulance(d, t):
    L = 206
    checks = checkers(0, 156, 34, 10, Tone(215, 0.85, 0.5).main, t.main)
    box = [(0, 20, 6), (156, 20, 4), (156, 126, 6), (2, 126, 12)]
    d.shape(box, t, r=10, deco=(checks,))
    d.circle(80, 90, 20, WHITE, stroke=3, solid=False)
    d.rect(74, 76, 12, 28, RED, r=2, stroke=0, solid=False)
    d.rect(66, 84, 28, 12, RED, r=2, stroke=0, solid=False)
    truck_cab(d, t, 146, L, 20, 100)
    beacon(d, 140, 126, Tone(215, 0.9, 0.55), w=20, h=11)
    chassis(d, 6, 200, 20)
    taillight(d, 0, 30)
    wheel(d, 40, 20)
    wheel(d, 168, 20)


def city_bus(d, t):
    L = 232
    body = [(2, 18, 8), (L - 2, 18, 8), (L, 30, 10), (L - 2, 110, 16), (L - 12, 124, 16),
            (8, 124, 16), (0, 110, 12)]
    d.shape(body, t, r=16, deco=(band(0, 30, L, 10, "#ffffff", 0.9), band(0, 112, L, 12, t.light)))
    windows(d, [(4, 60), (L - 4, 60), (L - 4, 112), (4, 112)], 62, [48, 96, 144, 196], depth=6)
    d.rect(L - 46, 24, 34, 66, GLASS.shifted(-0.05), r=4, stroke=3)
    d.line([(L - 29, 26), (L - 29, 88)], width=2.5)
    headlight(d, L - 1, 36, 8, 10)
    taillight(d, 1, 36)
    bumper(d, L - 14, 14, 17)
    bumper(d, -3, 14, 16)
    wheel(d, 46, 20)
    wheel(d, 170, 20)


def school_bus(d, t):
    L = 232
    body = [(2, 18, 8), (L - 3, 18, 8), (L, 34, 10), (L - 4, 64, 10), (L - 36, 68, 6),
            (L - 40, 118, 14), (8, 122, 16), (0, 108, 12)]
    d.shape(body, t, r=12, deco=(band(0, 52, L, 4, OUTLINE), band(0, 40, L, 4, OUTLINE)))
    windows(d, [(4, 64), (L - 44, 64), (L - 46, 114), (4, 116)], 66, [44, 84, 124, 164],
            depth=6)
    d.shape([(L - 30, 84), (L - 22, 76), (L - 12, 76), (L - 4, 84), (L - 4, 94), (L - 12, 102),
             (L - 22, 102), (L - 30, 94)], RED, r=1, stroke=2.5, solid=False)
    headlight(d, L - 1, 40)
    taillight(d, 1, 40)
    bumper(d, L - 14, 14, 17, tone=DARK)
    bumper(d, -3, 14, 16, tone=DARK)
    wheel(d, 46, 20)
    wheel(d, L - 54, 20)


def lorry(d, t):
    L = 210
    box = [(0, 22, 6), (154, 22, 4), (154, 132, 6), (2, 132, 12)]
    d.shape(box, t.shifted(0.12), r=10, deco=(band(0, 22, 154, 18, t.dark),
                                              band(0, 112, 154, 8, "#ffffff", 0.8)))
    truck_cab(d, t, 156, L, 22, 106)
    chassis(d, 4, 204, 22)
    taillight(d, 0, 30)
    wheel(d, 36, 21)
    wheel(d, 82, 21)
    wheel(d, 178, 21)


def tow_truck(d, t):
    L = 196
    d.line([(60, 62), (26, 100), (8, 96)], width=7, colour=OUTLINE)
    d.line([(60, 62), (26, 100), (8, 96)], width=3, colour=GOLD.main)
    d.line([(9, 96), (9, 66)], width=2.5)
    d.line([(4, 66), (9, 58), (14, 66)], width=3)
    bed = [(0, 22, 4), (124, 22, 4), (124, 52, 4), (0, 52, 6)]
    d.shape(bed, t.dark, r=4, deco=(band(0, 40, 124, 4, "#ffd23a"),))
    d.shape([(44, 50), (74, 50), (70, 72), (48, 72)], GREY, r=4, stroke=3)
    truck_cab(d, t, 120, L, 22, 104)
    beacon(d, 150, 104, Tone(38, 1.0, 0.55), w=20)
    chassis(d, 4, 190, 22)
    wheel(d, 36, 20)
    wheel(d, 160, 20)


def dump_truck(d, t):
    L = 214
    bed = [(0, 44, 6), (160, 44, 6), (164, 124, 6), (4, 112, 8)]
    d.shape(bed, t, r=8, deco=(band(0, 60, 170, 4, t.dark), band(0, 84, 170, 4, t.dark)))
    d.shape([(10, 112), (70, 112), (80, 128), (40, 134), (14, 124)], Tone(28, 0.5, 0.45),
            r=10, stroke=3)
    truck_cab(d, t.shifted(-0.05), 162, L, 22, 104)
    chassis(d, 4, 210, 26)
    d.rect(0, 22, 164, 24, DARK, r=4, stroke=3)
    wheel(d, 38, 22)
    wheel(d, 90, 22)
    wheel(d, 184, 22)


def mixer(d, t):
    L = 218
    chassis(d, 4, 212, 24)
    drum = [(8 + 74 + 76 * math.cos(a) * math.cos(0.2) - 40 * math.sin(a) * math.sin(0.2),
             82 + 76 * math.cos(a) * math.sin(0.2) + 40 * math.sin(a) * math.cos(0.2))
            for a in [k * math.pi / 8 for k in range(16)]]
    spiral = "".join(blob([(x, 40), (x + 14, 40), (x + 44, 130), (x + 30, 130)], "#ffffff", 0.9)
                     for x in (12, 52, 92))
    d.shape(drum, WHITE, r=12, deco=(spiral, band(0, 40, 170, 18, t.main, 0.6)))
    d.shape([(140, 30), (158, 30), (158, 64), (140, 64)], GREY, r=4, stroke=3)
    d.shape([(0, 100), (18, 112), (10, 124), (-4, 110)], GREY, r=3, stroke=3)
    truck_cab(d, t, 160, L, 24, 104)
    d.shape([(4, 26), (140, 26), (140, 44), (4, 44)], t, r=4, stroke=3)
    wheel(d, 40, 21)
    wheel(d, 88, 21)
    wheel(d, 186, 21)


def garbage(d, t):
    L = 220
    body = [(0, 22, 6), (168, 22, 4), (168, 124, 6), (30, 124, 30), (0, 96, 16)]
    d.shape(body, t, r=12, deco=(band(0, 50, 170, 8, "#ffffff", 0.9), band(0, 62, 170, 4,
                                                                           "#ffffff", 0.9)))
    d.shape([(-6, 24), (16, 24), (16, 70), (-6, 70)], GREY, r=4, stroke=3)
    d.rect(60, 72, 60, 34, t.dark, r=8, stroke=3)
    d.raw('<path d="M%s Q%s %s Q%s %s" fill="none" stroke="#ffffff" stroke-width="4" '
          'stroke-linecap="round"/>' % (pt(78, 84), pt(90, 100), pt(102, 84), pt(90, 76),
                                        pt(80, 88)))
    truck_cab(d, t.shifted(-0.04), 170, L, 22, 104)
    chassis(d, 4, 214, 22)
    wheel(d, 40, 21)
    wheel(d, 132, 21)
    wheel(d, 190, 21)


def tanker(d, t):
    L = 226
    chassis(d, 4, 220, 24)
    tank = [(4, 36, 34), (170, 36, 34), (170, 112, 34), (4, 112, 34)]
    d.shape(tank, t, r=34, deco=(band(0, 64, 180, 12, "#ffffff", 0.85),))
    for x in (40, 88, 136):
        d.rect(x - 4, 34, 8, 80, CHROME, r=2, stroke=2.5, solid=False)
    d.rect(70, 112, 36, 8, GREY, r=3, stroke=3)
    truck_cab(d, t.shifted(-0.06), 176, L, 24, 104)
    wheel(d, 40, 21)
    wheel(d, 90, 21)
    wheel(d, 196, 21)


def tractor(d, t):
    d.line([(132, 80), (132, 112)], width=9, colour=OUTLINE)
    d.line([(132, 80), (132, 110)], width=4, colour=GREY.main)
    cab = [(14, 44), (88, 44), (84, 142), (18, 142)]
    d.shape(cab, t.shifted(0.05), r=10)
    windows(d, cab, 70, [52], depth=7)
    hood = [(70, 34, 6), (166, 34, 6), (170, 70, 10), (164, 80, 8), (70, 82, 8)]
    d.shape(hood, t, r=8, deco=(band(140, 40, 10, 30, t.dark),))
    d.rect(6, 140, 88, 10, t.dark, r=5, stroke=3)
    d.raw('<path d="M%s A44 44 0 0 1 %s" fill="none" stroke="%s" stroke-width="10" '
          'stroke-linecap="round"/><path d="M%s A44 44 0 0 1 %s" fill="none" stroke="%s" '
          'stroke-width="4" stroke-linecap="round"/>'
          % (pt(-2, 44), pt(86, 44), OUTLINE, pt(-2, 44), pt(86, 44), t.dark),
          bounds=(-8, 40, 92, 94))
    headlight(d, 170, 56)
    wheel(d, 42, 36, hub=Tone(48, 0.95, 0.6))
    wheel(d, 146, 20, hub=Tone(48, 0.95, 0.6))


def jeep(d, t):
    L = 178
    top = [(16, 50), (112, 50), (112, 100, 10), (20, 98, 14)]
    d.shape(top, t.shifted(-0.18), r=12)
    windows(d, [(24, 60), (104, 60), (104, 90), (26, 88)], 62, [64], depth=3)
    d.shape([(110, 56), (124, 56), (132, 98), (120, 100)], DARK, r=4, stroke=3)
    d.shape([(114, 60), (122, 60), (127, 92), (120, 94)], GLASS, r=3, stroke=2, solid=False)
    body = [(3, 20, 6), (L - 3, 20, 6), (L, 40, 6), (L - 4, 62, 8), (0, 62, 8)]
    d.shape(body, t, r=6)
    d.circle(-6, 52, 18, DARK)
    d.circle(-6, 52, 8, CHROME, stroke=3, solid=False)
    door(d, 68, 26, 58, t)
    headlight(d, L - 2, 44, 9, 10)
    bumper(d, L - 12, 16, 16, h=10, tone=DARK)
    wheel(d, 42, 22)
    wheel(d, 144, 22)


def bulldozer(d, t):
    L = 212
    d.line([(96, 116), (96, 150)], width=9, colour=OUTLINE)
    d.line([(96, 116), (96, 148)], width=4, colour=GREY.main)
    cab = [(20, 60), (84, 60), (80, 140), (24, 140)]
    d.shape(cab, t, r=10)
    windows(d, cab, 78, [], depth=7)
    d.rect(14, 136, 76, 10, DARK, r=5, stroke=3)
    d.shape([(10, 40, 8), (156, 40, 8), (156, 112, 10), (84, 112, 6), (10, 100, 10)], t, r=10,
            deco=(band(0, 40, 160, 14, t.dark), band(100, 70, 50, 6, OUTLINE, 0.6),
                  band(100, 84, 50, 6, OUTLINE, 0.6)))
    d.line([(150, 56), (184, 30)], width=10, colour=OUTLINE)
    d.line([(150, 56), (184, 30)], width=5, colour=GREY.main)
    blade = [(176, 0, 4), (L, 0, 4), (L - 6, 40, 20), (L, 88, 4), (180, 88, 6), (188, 40, 20)]
    d.shape(blade, t.shifted(-0.06), r=6)
    track = [(14, 0, 22), (166, 0, 22), (166, 44, 22), (14, 44, 22)]
    d.shape(track, DARK, r=22)
    for x in (36, 68, 100, 132):
        wheel(d, x, 14, y=22)
    d.line([(24, 46), (156, 46)], width=3, colour=DARK.light, dash="8 6")


def forklift(d, t):
    L = 196
    d.line([(34, 70), (40, 120), (104, 120), (112, 70)], width=9, colour=OUTLINE)
    d.line([(34, 70), (40, 120), (104, 120), (112, 70)], width=4, colour=GREY.main)
    d.rect(32, 118, 82, 10, DARK, r=4, stroke=3)
    d.shape([(50, 66), (66, 66), (62, 104), (52, 104)], DARK, r=5, stroke=3)
    body = [(6, 16, 8), (126, 16, 8), (128, 72, 8), (40, 72, 8), (0, 80, 18), (0, 30, 8)]
    d.shape(body, t, r=8, deco=(band(0, 40, 130, 6, OUTLINE),
                                "".join(blob([(x, 40), (x + 8, 40), (x + 14, 46), (x + 6, 46)],
                                             "#ffd23a") for x in range(0, 130, 16))))
    d.rect(132, 8, 12, 124, GREY, r=4, stroke=3)
    d.shape([(140, 8), (190, 8), (190, 16), (140, 16)], DARK, r=2, stroke=3)
    crate = [(146, 16), (192, 16), (192, 74), (146, 74)]
    d.shape(crate, Tone(32, 0.6, 0.6), r=4, deco=(band(140, 34, 60, 8, "#8a5a2b", 0.7),
                                                  band(164, 16, 8, 50, "#8a5a2b", 0.7)))
    headlight(d, 126, 60)
    wheel(d, 30, 16)
    wheel(d, 108, 16)


def tuk_tuk(d, t):
    L = 146
    roof = [(0, 122, 8), (120, 122, 8), (124, 108, 6), (4, 108, 6)]
    d.shape(roof, t.shifted(-0.1), r=8, deco=("".join(band(x, 100, 10, 30, "#ffffff", 0.85)
                                                       for x in range(6, 124, 20)),))
    d.line([(8, 108), (8, 66)], width=7, colour=OUTLINE)
    d.line([(8, 108), (8, 66)], width=3, colour=t.dark)
    d.shape([(92, 60), (110, 60), (124, 108), (112, 108)], GLASS, r=4, stroke=3)
    d.shape([(20, 58), (46, 58), (44, 92), (24, 92)], Tone(10, 0.6, 0.5), r=6, stroke=3)
    d.shape([(60, 62), (84, 62), (88, 96), (76, 96)], DARK, r=6, stroke=3)
    d.circle(80, 96, 9, Tone(28, 0.6, 0.7), solid=False, stroke=3)
    body = [(4, 14, 10), (L - 6, 14, 10), (L, 30, 10), (L - 30, 66, 16), (0, 62, 10)]
    d.shape(body, t, r=12, deco=(band(0, 30, L, 5, "#ffffff"),))
    headlight(d, L - 10, 34, 9, 9)
    wheel(d, 30, 15)
    wheel(d, 118, 15)


# -- the fancy rank rewards ------------------------------------------------------------------

def sports(d, t):
    L = 210
    frame = [(60, 30, 3), (154, 30, 3), (126, 78, 16), (86, 78, 16), (52, 48, 8)]
    d.shape(frame, t, r=14)
    windows(d, [p[:2] for p in frame], 44, [], depth=5)
    d.shape([(0, 48), (26, 48), (26, 64), (2, 64)], DARK, r=3, stroke=3)
    d.line([(16, 36), (16, 50)], width=4)
    body = [(4, 14, 8), (L - 3, 14, 8), (L, 26, 10), (L - 30, 44, 14), (130, 50, 14),
            (6, 50, 10), (0, 34, 8)]
    d.shape(body, t, r=12, deco=(band(0, 34, L, 5, "#ffffff"), band(0, 26, L, 3, "#ffffff"),
                                 blob([(84, 18), (120, 18), (112, 32), (90, 32)], OUTLINE, 0.7)))
    headlight(d, L - 8, 30, 14, 6)
    taillight(d, 1, 34, 9, 7)
    wheel(d, 40, 18, hub=GOLD)
    wheel(d, 168, 18, hub=GOLD)


def convertible(d, t):
    L = 224
    d.shape([(60, 52), (84, 52), (84, 84), (66, 88)], Tone(352, 0.6, 0.4), r=8, stroke=3)
    d.circle(92, 82, 11, Tone(28, 0.6, 0.72), stroke=3)
    d.line([(104, 66), (112, 80)], width=4)
    d.shape([(128, 54), (136, 54), (124, 82), (116, 82)], GLASS, r=3, stroke=3)
    body = [(4, 16, 8), (L - 3, 16, 8), (L, 38, 10), (L - 18, 56, 12), (40, 58, 10),
            (10, 70, 4), (0, 40, 10)]
    d.shape(body, t, r=10, deco=(band(0, 30, L, 6, "#ffffff"),
                                 blob([(0, 44), (70, 44), (40, 60), (0, 66)], "#ffffff", 0.9)))
    bumper(d, L - 16, 12, 20, h=10, tone=CHROME)
    bumper(d, -4, 12, 20, h=10, tone=CHROME)
    headlight(d, L - 3, 38, 10, 9)
    taillight(d, 6, 50, 7, 12)
    wheel(d, 46, 19, whitewall=True)
    wheel(d, 176, 19, whitewall=True)


def hot_rod(d, t):
    L = 214
    frame = [(20, 50), (96, 50), (90, 104), (30, 104)]
    d.shape(frame, t.shifted(-0.15), r=14)
    windows(d, frame, 70, [], depth=8)
    for k in range(3):
        d.line([(124 + k * 12, 66), (130 + k * 12, 92)], width=9, colour=OUTLINE)
        d.line([(124 + k * 12, 66), (130 + k * 12, 92)], width=4, colour=CHROME.main)
    d.rect(110, 56, 60, 22, CHROME, r=6, stroke=3)
    body = [(4, 22, 8), (L - 4, 22, 8), (L, 40, 8), (L - 8, 60, 10), (96, 62, 6), (6, 62, 10),
            (0, 42, 8)]
    d.shape(body, t, r=10, deco=(flames(120, 24, 100, 38, ["#ffd23a", "#ff8a1f", "#ff4b2b"][::-1]),))
    d.line([(70, 24), (166, 18)], width=7, colour=OUTLINE)
    d.line([(70, 24), (166, 18)], width=3, colour=CHROME.main)
    headlight(d, L - 1, 48, 10, 10)
    wheel(d, 44, 26, hub=GOLD)
    wheel(d, 180, 18, hub=GOLD)


def limousine(d, t):
    auto(d, t, 232, 17, (38, 192), 15, 48, (40, 182, 164, 56, 84), [82, 114, 142],
         rear_in=10, deco=(band(0, 30, 232, 4, GOLD.main),), hub=GOLD)
    d.rect(96, 84, 20, 6, GOLD, r=2, stroke=2.5)


def fire_engine(d, t):
    L = 234
    body = [(0, 22, 6), (174, 22, 4), (174, 96, 6), (2, 96, 10)]
    d.shape(body, t, r=8, deco=(band(0, 46, 180, 6, "#ffffff"), band(0, 38, 180, 4, GOLD.main)))
    for x in (12, 62, 112):
        d.rect(x, 56, 42, 32, t.dark, r=4, stroke=2.5, solid=False)
    d.circle(88, 70, 10, GOLD, stroke=3, solid=False)
    ladder = [(0, 98, 3), (196, 98, 3), (196, 112, 3), (0, 112, 3)]
    rungs = "".join(band(x, 98, 4, 14, OUTLINE) for x in range(14, 190, 16))
    d.shape(ladder, CHROME, r=3, stroke=3, deco=(rungs,))
    d.rect(30, 94, 10, 6, DARK, r=1, stroke=2)
    d.rect(150, 94, 10, 6, DARK, r=1, stroke=2)
    truck_cab(d, t, 176, L, 22, 106)
    beacon(d, 192, 106, Tone(215, 0.9, 0.55), w=16)
    beacon(d, 208, 106, Tone(215, 0.9, 0.55), w=12)
    chassis(d, 4, L - 6, 22)
    wheel(d, 40, 20)
    wheel(d, 112, 20)
    wheel(d, 198, 20)


def double_decker(d, t):
    L = 232
    body = [(2, 18, 8), (L - 2, 18, 8), (L, 30, 10), (L - 2, 178, 22), (L - 16, 196, 22),
            (12, 196, 22), (0, 176, 14)]
    d.shape(body, t, r=20, deco=(band(0, 112, L, 12, "#ffffff"), band(0, 30, L, 8, GOLD.main)))
    windows(d, [(4, 128), (L - 4, 128), (L - 4, 186), (4, 186)], 130, [60, 120, 180], depth=6)
    windows(d, [(4, 58), (L - 40, 58), (L - 40, 108), (4, 108)], 60, [60, 120], depth=6)
    d.rect(L - 34, 22, 30, 84, GLASS.shifted(-0.05), r=4, stroke=3)
    d.line([(L - 19, 24), (L - 19, 104)], width=2.5)
    headlight(d, L - 1, 36, 8, 10)
    taillight(d, 1, 36)
    bumper(d, L - 14, 14, 17)
    bumper(d, -3, 14, 16)
    wheel(d, 46, 20)
    wheel(d, 176, 20)


def monster(d, t):
    L = 206
    d.line([(50, 38), (84, 66)], width=9, colour=OUTLINE)
    d.line([(156, 38), (122, 66)], width=9, colour=OUTLINE)
    d.line([(50, 38), (84, 66)], width=4, colour=CHROME.main)
    d.line([(156, 38), (122, 66)], width=4, colour=CHROME.main)
    frame = [(88, 88, 3), (150, 88, 3), (136, 132, 12), (92, 134, 10)]
    d.shape(frame, t, r=10)
    windows(d, [p[:2] for p in frame], 98, [])
    body = [(10, 60, 8), (L - 10, 60, 8), (L - 4, 80, 10), (L - 20, 98, 10), (6, 100, 6),
            (4, 80, 8)]
    d.shape(body, t, r=8, deco=(flames(100, 62, 104, 30, ["#ff4b2b", "#ff8a1f", "#ffd23a"]),))
    headlight(d, L - 6, 82)
    d.rect(86, 134, 50, 8, GOLD, r=3, stroke=3)
    for x in (100, 112, 124):
        d.circle(x, 138, 3, LAMP, stroke=1.5, solid=False)
    for x in (48, 158):
        d.circle(x, 38, 38, DARK)
        for k in range(10):
            a = k * math.pi / 5
            d.line([(x + 33 * math.cos(a), 38 + 33 * math.sin(a)),
                    (x + 38 * math.cos(a), 38 + 38 * math.sin(a))], width=5, colour=DARK.light)
        d.circle(x, 38, 19, Tone(48, 0.95, 0.6), stroke=3, solid=False)
        d.circle(x, 38, 6, DARK.light, stroke=0, solid=False)


def racer(d, t):
    L = 214
    d.shape([(2, 40), (30, 40), (30, 72), (0, 72)], t.shifted(-0.1), r=4, stroke=4)
    d.line([(20, 30), (20, 42)], width=5)
    d.circle(92, 56, 14, Tone(52, 1.0, 0.58), stroke=3)
    d.shape([(90, 52), (106, 52), (106, 62), (92, 62)], DARK, r=3, stroke=2, solid=False)
    body = [(8, 14, 10), (L - 4, 14, 6), (L, 22, 4), (150, 40, 12), (118, 52, 8), (70, 58, 8),
            (26, 58, 8), (6, 30, 10)]
    d.shape(body, t, r=8, deco=(band(0, 24, L, 6, "#ffffff"),))
    d.shape([(110, 48), (124, 48), (112, 62)], GLASS, r=2, stroke=3, solid=False)
    d.circle(150, 30, 11, WHITE, stroke=3, solid=False)
    d.text(150, 25, "1", 15, fill=OUTLINE, stroke_w=0)
    d.shape([(L - 28, 8), (L + 2, 8), (L + 2, 14), (L - 28, 16)], t.shifted(-0.1), r=2, stroke=3)
    wheel(d, 40, 20)
    wheel(d, 176, 20)


def supercar(d, t):
    L = 214
    d.shape([(0, 54), (32, 54), (34, 66), (2, 66)], DARK, r=4, stroke=3)
    d.line([(22, 40), (22, 56)], width=5)
    frame = [(66, 34, 3), (160, 34, 3), (130, 76, 16), (90, 76, 16), (56, 50, 8)]
    d.shape(frame, DARK, r=14)
    windows(d, [p[:2] for p in frame], 44, [], depth=5)
    body = [(4, 14, 8), (L - 3, 14, 8), (L, 24, 8), (L - 40, 44, 12), (136, 52, 14),
            (10, 50, 10), (0, 32, 8)]
    stars = "".join(blob([(x + 8 * math.cos(math.pi / 2 + k * math.pi / 5) *
                           (1 if k % 2 == 0 else 0.45),
                           y + 8 * math.sin(math.pi / 2 + k * math.pi / 5) *
                           (1 if k % 2 == 0 else 0.45)) for k in range(10)], "#ffffff")
                    for x, y in ((70, 30), (100, 26), (130, 30)))
    d.shape(body, t, r=10, deco=(band(0, 14, L, 8, t.dark), stars,
                                 blob([(150, 18), (176, 18), (168, 32), (146, 30)], OUTLINE, 0.7)))
    headlight(d, L - 10, 26, 16, 6)
    taillight(d, 1, 34, 9, 6)
    wheel(d, 42, 18, hub=GOLD)
    wheel(d, 172, 18, hub=GOLD)


# (function, hue, saturation, lightness) by car number.
CARS = {
    1: (hatchback, 200, 0.80, 0.55), 2: (pickup, 12, 0.78, 0.54), 3: (van, 172, 0.72, 0.45),
    4: (city_bus, 128, 0.62, 0.48), 5: (lorry, 22, 0.88, 0.56), 6: (taxi, 50, 0.95, 0.56),
    7: (police, 226, 0.75, 0.52), 8: (ambulance, 78, 0.75, 0.52), 9: (tractor, 112, 0.6, 0.45),
    10: (ice_cream, 332, 0.80, 0.68), 11: (mini, 282, 0.6, 0.56), 12: (jeep, 92, 0.55, 0.42),
    13: (tow_truck, 36, 0.92, 0.54), 14: (school_bus, 44, 0.98, 0.55),
    15: (dump_truck, 60, 0.85, 0.52), 16: (mixer, 192, 0.8, 0.5), 17: (delivery, 302, 0.6, 0.55),
    18: (garbage, 152, 0.65, 0.45), 19: (beetle, 322, 0.72, 0.6), 20: (estate, 252, 0.62, 0.6),
    21: (sedan, 352, 0.78, 0.56), 22: (tanker, 182, 0.75, 0.45), 23: (camper, 162, 0.6, 0.5),
    24: (bulldozer, 28, 0.95, 0.55), 25: (forklift, 102, 0.6, 0.48), 26: (tuk_tuk, 268, 0.62, 0.6),
    27: (suv, 238, 0.6, 0.5), 28: (sports, 4, 0.85, 0.52), 29: (convertible, 312, 0.72, 0.6),
    30: (hot_rod, 292, 0.62, 0.5), 31: (limousine, 258, 0.55, 0.38),
    32: (fire_engine, 0, 0.82, 0.5), 33: (double_decker, 212, 0.78, 0.52),
    34: (monster, 120, 0.65, 0.48), 35: (racer, 142, 0.7, 0.44), 36: (supercar, 47, 0.96, 0.55),
}


def draw(number, drawing):
    fn, h, s, l = CARS[number]
    fn(drawing, Tone(h, s, l))
    return fn.__name__
