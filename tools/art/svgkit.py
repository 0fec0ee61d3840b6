"""Small drawing kit for the game's SVG sources.

Shapes are given in pixels with y pointing UP (ground at y = 0), the way the physics sees them;
the kit flips y when writing SVG. Every drawing remembers the bounds of what it drew, so the
canvas hugs the art, and the outline of its solid shapes, from which the collider is built.
"""
import colorsys
import math
from xml.sax.saxutils import escape

OUTLINE = "#2b2340"
FONT = "WenQuanYi Micro Hei, DejaVu Sans"
# English words are drawn in a bold rounded face that goes with the round shapes.
FONT_EN = "Comfortaa, DejaVu Sans"

# The language the art is being written in: "zh", or "en" for the pictures the English game
# shows in place of those with words (written beside them as NAME.en.svg).
LANGUAGE = "zh"


def words(zh, en):
    """The words of a picture in the language being written."""
    return en if LANGUAGE == "en" else zh


_LATIN_WIDTHS = None


def _latin_widths():
    """Advance widths of the English face per character, in ems (fontTools reads the font)."""
    global _LATIN_WIDTHS
    if _LATIN_WIDTHS is None:
        from fontTools.ttLib import TTFont  # Debian: python3-fonttools
        face = TTFont("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf")
        cmap, metrics, em = face.getBestCmap(), face["hmtx"], face["head"].unitsPerEm
        _LATIN_WIDTHS = {chr(c): metrics[g][0] / em for c, g in cmap.items()}
    return _LATIN_WIDTHS


def fitted(s, size, room):
    """The size that keeps English words `s` within `room` pixels: `size`, or less for a longer
    word than the Chinese one the picture was laid out for."""
    if room is None or LANGUAGE != "en" or font(s) != FONT_EN:
        return size
    widths = _latin_widths()
    width = sum(widths.get(c, 0.6) for c in s) * size
    return size if width <= room else size * room / width


def font(s):
    """The face the words `s` are drawn in: English ones (with a Latin letter, nothing but
    ASCII) in the English face while the English art is written; digits and Chinese as ever."""
    latin = s.isascii() and any(c.isalpha() for c in s)
    return FONT_EN if LANGUAGE == "en" and latin else FONT


def hsl(h, s, l):
    r, g, b = colorsys.hls_to_rgb((h % 360) / 360.0, l, s)
    return "#%02x%02x%02x" % (round(r * 255), round(g * 255), round(b * 255))


class Tone:
    """One main colour with the lighter top and darker bottom used for two-tone shading."""

    def __init__(self, h, s=0.78, l=0.52):
        self.h, self.s, self.l = h, s, l
        self.main = hsl(h, s, l)
        self.light = hsl(h, min(1.0, s + 0.05), min(0.92, l + 0.14))
        self.dark = hsl(h, s, max(0.12, l - 0.14))

    def shifted(self, dl):
        return Tone(self.h, self.s, max(0.1, min(0.95, self.l + dl)))


WHITE = Tone(210, 0.35, 0.95)
GREY = Tone(220, 0.18, 0.72)
DARK = Tone(245, 0.22, 0.26)
GLASS = Tone(198, 0.85, 0.80)
CHROME = Tone(210, 0.20, 0.84)
GOLD = Tone(45, 0.95, 0.55)
RED = Tone(2, 0.80, 0.55)
LAMP = Tone(52, 1.0, 0.80)


def fmt(v):
    s = "%.2f" % v
    return s.rstrip("0").rstrip(".") if "." in s else s


def pt(x, y):
    return "%s,%s" % (fmt(x), fmt(-y))


def rounded_path(points, default_r=6.0):
    """Closed path through `points` ((x, y) or (x, y, corner radius)) with rounded corners."""
    pts = [(p[0], p[1], p[2] if len(p) > 2 else default_r) for p in points]
    n = len(pts)
    out = []
    for i in range(n):
        x, y, r = pts[i]
        px, py = pts[i - 1][:2]
        nx, ny = pts[(i + 1) % n][:2]
        d1 = math.hypot(px - x, py - y)
        d2 = math.hypot(nx - x, ny - y)
        r = min(r, d1 * 0.5, d2 * 0.5)
        if r <= 0.01 or d1 == 0 or d2 == 0:
            out.append(("L" if out else "M") + pt(x, y))
            continue
        ax, ay = x + (px - x) / d1 * r, y + (py - y) / d1 * r
        bx, by = x + (nx - x) / d2 * r, y + (ny - y) / d2 * r
        out.append(("L" if out else "M") + pt(ax, ay))
        out.append("Q" + pt(x, y) + " " + pt(bx, by))
    return " ".join(out) + " Z"


def inset(poly, dist):
    """Convex counter-clockwise polygon moved inwards by `dist`."""
    n = len(poly)
    lines = []
    for i in range(n):
        x1, y1 = poly[i][:2]
        x2, y2 = poly[(i + 1) % n][:2]
        dx, dy = x2 - x1, y2 - y1
        ln = math.hypot(dx, dy)
        nx, ny = -dy / ln, dx / ln  # inward normal of a CCW edge
        lines.append((x1 + nx * dist, y1 + ny * dist, dx, dy))
    out = []
    for i in range(n):
        ax, ay, adx, ady = lines[i - 1]
        bx, by, bdx, bdy = lines[i]
        den = adx * bdy - ady * bdx
        if abs(den) < 1e-9:
            out.append((bx, by))
            continue
        t = ((bx - ax) * bdy - (by - ay) * bdx) / den
        out.append((ax + adx * t, ay + ady * t))
    return out


def clip_half(poly, a, b, c):
    """Part of `poly` where a*x + b*y + c >= 0."""
    out = []
    n = len(poly)
    for i in range(n):
        p, q = poly[i], poly[(i + 1) % n]
        fp = a * p[0] + b * p[1] + c
        fq = a * q[0] + b * q[1] + c
        if fp >= 0:
            out.append(p)
        if (fp >= 0) != (fq >= 0):
            t = fp / (fp - fq)
            out.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    return out


def clip_box(poly, x0, x1, y0, y1):
    for a, b, c in ((1, 0, -x0), (-1, 0, x1), (0, 1, -y0), (0, -1, y1)):
        poly = clip_half(poly, a, b, c)
        if len(poly) < 3:
            return []
    return poly


def signed_area(poly):
    return 0.5 * sum(poly[i - 1][0] * poly[i][1] - poly[i][0] * poly[i - 1][1]
                     for i in range(len(poly)))


class Drawing:
    def __init__(self, stroke=4.0):
        self.stroke = stroke
        self.defs = []
        self.items = []
        self.bounds = [math.inf, math.inf, -math.inf, -math.inf]
        self.solids = []  # ("poly", points) or ("circle", cx, cy, r)
        self._gradients = {}
        self._next_id = 0

    # -- bookkeeping -------------------------------------------------------------------------
    def uid(self, prefix):
        self._next_id += 1
        return "%s%d" % (prefix, self._next_id)

    def grow(self, x0, y0, x1, y1):
        b = self.bounds
        b[0], b[1] = min(b[0], x0), min(b[1], y0)
        b[2], b[3] = max(b[2], x1), max(b[3], y1)

    def grow_points(self, points, pad):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.grow(min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad)

    def shade(self, tone, top=0.3, bottom=0.76):
        """Two-tone vertical fill: a lighter band on top, a darker band at the bottom."""
        key = (tone.main, top, bottom)
        if key not in self._gradients:
            gid = self.uid("shade")
            self._gradients[key] = gid
            self.defs.append(
                '<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">'
                '<stop offset="0" stop-color="%s"/><stop offset="%s" stop-color="%s"/>'
                '<stop offset="%s" stop-color="%s"/><stop offset="%s" stop-color="%s"/>'
                '<stop offset="%s" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
                '</linearGradient>' % (gid, tone.light, fmt(top), tone.light, fmt(top), tone.main,
                                       fmt(bottom), tone.main, fmt(bottom), tone.dark, tone.dark))
        return "url(#%s)" % self._gradients[key]

    def paint(self, fill):
        if isinstance(fill, Tone):
            return self.shade(fill)
        return fill

    # -- shapes --------------------------------------------------------------------------------
    def shape(self, points, fill, r=6.0, solid=True, stroke=None, deco=(), opacity=None):
        """A filled, outlined polygon with rounded corners; `deco` is SVG drawn clipped inside
        it, under its outline."""
        sw = self.stroke if stroke is None else stroke
        d = rounded_path(points, r)
        extra = ' opacity="%s"' % fmt(opacity) if opacity is not None else ""
        if deco:
            cid = self.uid("clip")
            self.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
            self.items.append('<path d="%s" fill="%s"%s/>' % (d, self.paint(fill), extra))
            self.items.append('<g clip-path="url(#%s)">%s</g>' % (cid, "".join(deco)))
            if sw > 0:
                self.items.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                                  'stroke-linejoin="round"/>' % (d, OUTLINE, fmt(sw)))
        else:
            st = ('stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (OUTLINE, fmt(sw))
                  if sw > 0 else 'stroke="none"')
            self.items.append('<path d="%s" fill="%s" %s%s/>' % (d, self.paint(fill), st, extra))
        self.grow_points(points, sw / 2)
        if solid:
            self.solids.append(("poly", [(p[0], p[1]) for p in points]))
        return d

    def rect(self, x, y, w, h, fill, r=5.0, **kw):
        return self.shape([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], fill, r, **kw)

    def circle(self, cx, cy, r, fill, solid=True, stroke=None, opacity=None):
        sw = self.stroke if stroke is None else stroke
        st = 'stroke="%s" stroke-width="%s"' % (OUTLINE, fmt(sw)) if sw > 0 else 'stroke="none"'
        extra = ' opacity="%s"' % fmt(opacity) if opacity is not None else ""
        self.items.append('<circle cx="%s" cy="%s" r="%s" fill="%s" %s%s/>'
                          % (fmt(cx), fmt(-cy), fmt(r), self.paint(fill), st, extra))
        self.grow(cx - r - sw / 2, cy - r - sw / 2, cx + r + sw / 2, cy + r + sw / 2)
        if solid:
            self.solids.append(("circle", cx, cy, r))

    def ellipse(self, cx, cy, rx, ry, fill, stroke=None, solid=False):
        sw = self.stroke if stroke is None else stroke
        st = 'stroke="%s" stroke-width="%s"' % (OUTLINE, fmt(sw)) if sw > 0 else 'stroke="none"'
        self.items.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" %s/>'
                          % (fmt(cx), fmt(-cy), fmt(rx), fmt(ry), self.paint(fill), st))
        self.grow(cx - rx - sw / 2, cy - ry - sw / 2, cx + rx + sw / 2, cy + ry + sw / 2)
        if solid:
            n = 16
            self.solids.append(("poly", [(cx + rx * math.cos(2 * math.pi * i / n),
                                          cy + ry * math.sin(2 * math.pi * i / n))
                                         for i in range(n)]))

    def line(self, points, width=2.5, colour=OUTLINE, dash=None, cap="round"):
        da = ' stroke-dasharray="%s"' % dash if dash else ""
        self.items.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="%s" '
                          'stroke-linecap="%s" stroke-linejoin="round"%s/>'
                          % (" ".join(pt(x, y) for x, y in points), colour, fmt(width), cap, da))
        self.grow_points(points, width / 2)

    def raw(self, svg, bounds=None):
        self.items.append(svg)
        if bounds:
            self.grow(*bounds)

    def text(self, x, y, s, size, fill="#ffffff", stroke_w=None, anchor="middle", weight="bold"):
        sw = self.stroke if stroke_w is None else stroke_w
        self.items.append(
            '<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" '
            'text-anchor="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
            'paint-order="stroke">%s</text>'
            % (fmt(x), fmt(-y), font(s), fmt(size), weight, anchor, fill, OUTLINE, fmt(sw),
               escape(s)))

    # -- output --------------------------------------------------------------------------------
    def canvas(self, margin=3, fixed=None):
        """(x0, y0, w, h) of the canvas in y-up pixels: the drawn bounds plus `margin`, or a
        fixed canvas (x0, y0, w, h)."""
        if fixed:
            return fixed
        x0 = math.floor(self.bounds[0] - margin)
        y0 = math.floor(self.bounds[1] - margin)
        x1 = math.ceil(self.bounds[2] + margin)
        y1 = math.ceil(self.bounds[3] + margin)
        return (x0, y0, x1 - x0, y1 - y0)

    def svg(self, canvas, title):
        x0, y0, w, h = canvas
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="%s %s %d %d">\n<title>%s</title>\n<defs>%s</defs>\n%s\n</svg>\n'
                % (w, h, fmt(x0), fmt(-(y0 + h)), w, h, escape(title), "".join(self.defs),
                   "\n".join(self.items)))


# -- colliders ------------------------------------------------------------------------------

def _column(solids, x):
    lo, hi = math.inf, -math.inf
    for s in solids:
        if s[0] == "circle":
            _, cx, cy, r = s
            if abs(x - cx) < r:
                dy = math.sqrt(r * r - (x - cx) ** 2)
                lo, hi = min(lo, cy - dy), max(hi, cy + dy)
        else:
            pts = s[1]
            for i in range(len(pts)):
                (ax, ay), (bx, by) = pts[i - 1], pts[i]
                if (ax <= x < bx) or (bx <= x < ax):
                    y = ay + (by - ay) * (x - ax) / (bx - ax)
                    lo, hi = min(lo, y), max(hi, y)
    return lo, hi


def silhouette(solids, max_points, step=1.0):
    """Counter-clockwise outline of the union of solid shapes, seen as a lower and an upper
    profile over x, simplified to at most `max_points` vertices (smallest-area vertex first)."""
    xs = []
    for s in solids:
        if s[0] == "circle":
            xs += [s[1] - s[3], s[1] + s[3]]
        else:
            xs += [p[0] for p in s[1]]
    x0, x1 = min(xs), max(xs)
    n = max(2, int((x1 - x0) / step))
    bottom, top = [], []
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        x = min(max(x, x0 + 0.01), x1 - 0.01)
        lo, hi = _column(solids, x)
        if lo < hi:
            bottom.append((x, lo))
            top.append((x, hi))
    # Nothing ever rests under a piece, so the underside spans straight from wheel to wheel
    # (the lower convex hull) instead of dipping up between them.
    hull = []
    for p in bottom:
        while len(hull) >= 2 and ((hull[-1][0] - hull[-2][0]) * (p[1] - hull[-2][1]) -
                                  (hull[-1][1] - hull[-2][1]) * (p[0] - hull[-2][0])) <= 0:
            hull.pop()
        hull.append(p)
    poly = hull + top[::-1]

    def area(i):
        (ax, ay), (bx, by), (cx, cy) = poly[i - 1], poly[i], poly[(i + 1) % len(poly)]
        return abs((bx - ax) * (cy - ay) - (cx - ax) * (by - ay)) * 0.5

    while len(poly) > max_points:
        k = min(range(len(poly)), key=area)
        del poly[k]
    return poly


def simple(poly):
    """True when no two non-adjacent edges of the polygon cross."""
    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    n = len(poly)
    for i in range(n):
        a, b = poly[i], poly[(i + 1) % n]
        for j in range(i + 2, n):
            if i == 0 and j == n - 1:
                continue
            c, d = poly[j], poly[(j + 1) % n]
            if (cross(a, b, c) * cross(a, b, d) < 0) and (cross(c, d, a) * cross(c, d, b) < 0):
                return False
    return True
