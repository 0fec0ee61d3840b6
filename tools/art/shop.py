"""Art of the shop at the 1080 x 1920 reference (6 px outline): the garage backdrop, the stage of
the large picture, the car slot with its highlight and lock mask, the page dots, the collection
bar, the draw button with its lights and price tag, the win burst, the not-enough-gold tip, the
unlock plate, the video button and the two corner badges. Canvases are fixed sizes with the
origin at the bottom-left, y up."""
import math

from svgkit import GOLD, OUTLINE, Tone, fitted, fmt, font, pt, words
from interface import ORANGE, SKY, YELLOW, fixed, out
from versus import CONFETTI, NAVY, coin_icon, gloss, label, ribbon, slab, star, star_points, video_badge

TEAL = Tone(188, 0.62, 0.50)
CREAM = Tone(42, 0.90, 0.92)
LOCK = Tone(248, 0.30, 0.30)
PINK = Tone(340, 0.80, 0.62)


def above_background():
    """What stands above the garage's top edge on a screen taller than 9:16: its top row drawn
    on, a strip stretched to any height (the walls beside the opening, its frame, the sky)."""
    w, h = 1080, 8
    d, canvas = fixed(w, h)
    d.raw('<rect x="0" y="-%d" width="%d" height="%d" fill="#3aa6ec"/>' % (h, w, h))
    d.raw('<rect x="0" y="-%d" width="120" height="%d" fill="#ffe3a8"/>' % (h, h))
    d.raw('<rect x="960" y="-%d" width="120" height="%d" fill="#ffe3a8"/>' % (h, h))
    for x in (120, 960):
        d.raw('<rect x="%d" y="-%d" width="26" height="%d" fill="%s"/>' % (x - 13, h, h, ORANGE.dark))
    for x in (132, 948):
        d.raw('<rect x="%d" y="-%d" width="8" height="%d" fill="#ffffff" opacity="0.6"/>' % (x - 4, h, h))
    return out(d, canvas, "shop background above its top")


def wedges(cx, cy, count, spread, reach):
    """`count` thin triangles round (cx, cy), each `spread` degrees wide, reaching `reach`."""
    out_ = ""
    for i in range(count):
        a0 = math.radians(i * 360.0 / count)
        a1 = math.radians(i * 360.0 / count + spread)
        out_ += '<path d="M%s L%s L%s Z"/>' % (
            pt(cx, cy), pt(cx + reach * math.cos(a0), cy + reach * math.sin(a0)),
            pt(cx + reach * math.cos(a1), cy + reach * math.sin(a1)))
    return out_


def background():
    """A bright garage: sky through a big arched opening at the top, striped walls and a
    checked floor under the slots, lit from the middle."""
    w, h = 1080, 1920
    d, canvas = fixed(w, h)
    d.defs.append('<linearGradient id="shopsky" x1="0" y1="0" x2="0" y2="1">'
                  '<stop offset="0" stop-color="#3aa6ec"/><stop offset="1" '
                  'stop-color="#bfe8ff"/></linearGradient>')
    d.defs.append('<linearGradient id="shopwall" x1="0" y1="0" x2="0" y2="1">'
                  '<stop offset="0" stop-color="#ffe3a8"/><stop offset="1" '
                  'stop-color="#ffc56b"/></linearGradient>')
    d.defs.append('<radialGradient id="shopglow" cx="0.5" cy="0.5" r="0.5">'
                  '<stop offset="0" stop-color="#ffffff" stop-opacity="0.75"/>'
                  '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    d.raw('<rect x="0" y="-1920" width="1080" height="1920" fill="url(#shopsky)"/>')
    # The wall with its arched opening onto the sky.
    arch = ("M%s L%s L%s L%s L%s A420 380 0 0 0 %s Z"
            % (pt(0, 0), pt(w, 0), pt(w, h), pt(960, h), pt(960, 1300), pt(120, 1300)))
    d.raw('<path d="%s L%s L%s Z" fill="url(#shopwall)" fill-rule="evenodd"/>'
          % (arch, pt(0, h), pt(120, h)))
    d.raw('<path d="M%s L%s A420 380 0 0 1 %s L%s" fill="none" stroke="%s" stroke-width="26"/>'
          % (pt(120, h), pt(120, 1300), pt(960, 1300), pt(960, h), ORANGE.dark))
    d.raw('<path d="M%s L%s A420 380 0 0 1 %s L%s" fill="none" stroke="#ffffff" '
          'stroke-width="8" opacity="0.6"/>' % (pt(132, h), pt(132, 1300), pt(948, 1300), pt(948, h)))
    stripes = "".join('<rect x="%d" y="-1300" width="34" height="1000"/>' % x for x in range(30, w, 90))
    d.raw('<g fill="#ffffff" opacity="0.12">%s</g>' % stripes)
    # A checked floor under the slots, fading towards the bottom.
    tiles = ""
    for row in range(6):
        for col in range(12):
            if (row + col) % 2 == 0:
                tiles += '<rect x="%d" y="-%d" width="90" height="60"/>' % (col * 90, 300 - row * 60)
    d.raw('<rect x="0" y="-300" width="1080" height="300" fill="%s"/>' % ORANGE.shifted(0.08).main)
    d.raw('<g fill="#ffffff" opacity="0.18">%s</g>' % tiles)
    d.raw('<rect x="0" y="-306" width="1080" height="12" fill="%s" opacity="0.5"/>' % OUTLINE)
    d.raw('<ellipse cx="540" cy="-760" rx="620" ry="520" fill="url(#shopglow)"/>')
    # Bunting across the arch.
    for i in range(11):
        x = 150 + i * 78
        y = 1560 + 40 * math.sin(math.pi * i / 10)
        colour = CONFETTI[i % len(CONFETTI)]
        d.shape([(x - 26, y + 10), (x + 26, y + 10), (x, y - 40)], colour, r=4, stroke=5, solid=False)
    d.raw('<path d="M%s Q%s %s" fill="none" stroke="%s" stroke-width="6"/>'
          % (pt(110, 1570), pt(540, 1650), pt(970, 1570), OUTLINE))
    return out(d, canvas, "shop background")


def show_panel():
    """The stage of the large picture: a rounded card with rays behind a turntable."""
    w, h = 920, 420
    d, canvas = fixed(w, h)
    d.rect(5, 5, w - 10, h - 10, SKY.dark, r=60)
    d.rect(5, 15, w - 10, h - 20, d.shade(SKY, 0.2, 0.86), r=60)
    d.rect(34, 40, w - 68, h - 84, SKY.shifted(0.22), r=44, stroke=0)
    cx, cy = w / 2, 200
    d.defs.append('<clipPath id="well"><rect x="34" y="-%d" width="%d" height="%d" rx="44"/></clipPath>'
                  % (h - 44, w - 68, h - 84))
    d.raw('<g clip-path="url(#well)" fill="#ffffff" opacity="0.28">%s</g>' % wedges(cx, cy, 16, 11, 600))
    d.ellipse(cx, 86, 300, 46, Tone(230, 0.30, 0.32))
    d.ellipse(cx, 100, 300, 46, GOLD.shifted(0.10))
    d.ellipse(cx, 104, 250, 32, GOLD.shifted(0.22))
    gloss(d, 80, h - 40, w - 160, 12, 0.5)
    for x, y, r in ((90, 330, 18), (130, 300, 10), (w - 90, 330, 18), (w - 130, 300, 10)):
        d.shape(star_points(x, y, r, r * 0.45), "#ffffff", r=1.5, stroke=0, solid=False)
    return out(d, canvas, "large picture stage")


def slot():
    """A car slot: a raised cream tile with a soft floor line the car stands on."""
    w = h = 270
    d, canvas = fixed(w, h)
    slab(d, 5, 5, w - 10, h - 10, CREAM, 40, lip=10)
    d.rect(22, 28, w - 44, h - 50, Tone(200, 0.70, 0.86), r=28, stroke=0)
    d.raw('<ellipse cx="135" cy="-86" rx="96" ry="16" fill="%s" opacity="0.25"/>' % OUTLINE)
    gloss(d, 40, h - 34, w - 80, 9, 0.6)
    return out(d, canvas, "car slot", border=[44, 44, 44, 44])


def slot_select():
    """The highlight round the selected slot: a thick gold frame with a glow and corner stars."""
    w = h = 300
    d, canvas = fixed(w, h)
    d.defs.append('<radialGradient id="selglow" cx="0.5" cy="0.5" r="0.5">'
                  '<stop offset="0.6" stop-color="#fff6a0" stop-opacity="0"/>'
                  '<stop offset="0.85" stop-color="#ffe14d" stop-opacity="0.7"/>'
                  '<stop offset="1" stop-color="#ffd23f" stop-opacity="0"/></radialGradient>')
    d.raw('<rect x="0" y="-300" width="300" height="300" rx="60" fill="url(#selglow)"/>')
    d.raw('<rect x="12" y="-288" width="276" height="276" rx="46" fill="none" stroke="%s" '
          'stroke-width="26"/>' % OUTLINE)
    d.raw('<rect x="12" y="-288" width="276" height="276" rx="46" fill="none" stroke="%s" '
          'stroke-width="16"/>' % YELLOW.main)
    d.raw('<rect x="12" y="-288" width="276" height="276" rx="46" fill="none" stroke="#ffffff" '
          'stroke-width="4" opacity="0.8"/>')
    for x, y in ((22, 278), (278, 278), (22, 22), (278, 22)):
        star(d, x, y, 20, fill=GOLD, stroke=4)
    return out(d, canvas, "slot highlight")


def padlock(d, cx, cy, s):
    d.raw('<path d="M%s L%s A%s %s 0 0 1 %s L%s" fill="none" stroke="%s" stroke-width="%s" '
          'stroke-linecap="round"/>'
          % (pt(cx - 24 * s, cy + 10 * s), pt(cx - 24 * s, cy + 30 * s), fmt(24 * s), fmt(24 * s),
             pt(cx + 24 * s, cy + 30 * s), pt(cx + 24 * s, cy + 10 * s), OUTLINE, fmt(20 * s)))
    d.raw('<path d="M%s L%s A%s %s 0 0 1 %s L%s" fill="none" stroke="%s" stroke-width="%s" '
          'stroke-linecap="round"/>'
          % (pt(cx - 24 * s, cy + 10 * s), pt(cx - 24 * s, cy + 30 * s), fmt(24 * s), fmt(24 * s),
             pt(cx + 24 * s, cy + 30 * s), pt(cx + 24 * s, cy + 10 * s), "#dfe6f0", fmt(10 * s)))
    d.rect(cx - 40 * s, cy - 34 * s, 80 * s, 56 * s, GOLD, r=12 * s, stroke=5, solid=False)
    d.circle(cx, cy - 4 * s, 9 * s, OUTLINE, stroke=0, solid=False)
    d.rect(cx - 4 * s, cy - 22 * s, 8 * s, 16 * s, OUTLINE, r=3, stroke=0, solid=False)


def slot_mask():
    """The veil over a car not yet owned: a dim navy glass with a padlock in its corner and a
    question mark over the car."""
    w = h = 270
    d, canvas = fixed(w, h)
    d.raw('<rect x="5" y="-265" width="260" height="260" rx="40" fill="%s" opacity="0.62"/>' % LOCK.main)
    d.text(135, 104, "?", 120, fill="#ffffff", stroke_w=10)
    padlock(d, 222, 52, 0.8)
    return out(d, canvas, "slot mask")


def page_dot(on):
    w = h = 60
    d, canvas = fixed(w, h)
    if on:
        d.circle(30, 28, 24, YELLOW.dark, stroke=5, solid=False)
        d.circle(30, 31, 21, YELLOW, stroke=0, solid=False)
        d.circle(24, 37, 6, "#ffffff", stroke=0, solid=False)
    else:
        d.circle(30, 30, 16, "#ffffff", stroke=5, solid=False, opacity=0.8)
    return out(d, canvas, "page dot " + ("on" if on else "off"))


def progress_track():
    w, h = 700, 70
    d, canvas = fixed(w, h)
    d.rect(5, 5, w - 10, h - 10, NAVY.dark, r=30)
    d.rect(5, 10, w - 10, h - 15, NAVY, r=30)
    return out(d, canvas, "collection bar track")


def progress_fill():
    w, h = 680, 50
    d, canvas = fixed(w, h)
    d.rect(3, 3, w - 6, h - 6, d.shade(Tone(120, 0.60, 0.55), 0.3, 0.8), r=22, stroke=4)
    stripes = "".join('<path d="M%s L%s L%s L%s Z"/>'
                      % (pt(x, 3), pt(x + 24, 3), pt(x + 44, h - 3), pt(x + 20, h - 3))
                      for x in range(0, w, 56))
    d.defs.append('<clipPath id="bar"><rect x="3" y="-%d" width="%d" height="%d" rx="22"/></clipPath>'
                  % (h - 3, w - 6, h - 6))
    d.raw('<g clip-path="url(#bar)" fill="#ffffff" opacity="0.22">%s</g>' % stripes)
    gloss(d, 20, h - 18, w - 40, 7, 0.5)
    return out(d, canvas, "collection bar fill")


def draw_button():
    """The draw button: a big orange slab with the word for a draw and a sparkle."""
    w, h = 520, 180
    d, canvas = fixed(w, h)
    slab(d, 5, 5, w - 10, h - 12, ORANGE, 60, lip=16)
    gloss(d, 48, h - 44, w - 96, 14, 0.45)
    label(d, w / 2, 66, words("抽奖", "Draw"), 84, room=w - 200)
    for x, y, r in ((70, 120, 20), (w - 72, 60, 16), (w - 110, 130, 10)):
        d.shape(star_points(x, y, r, r * 0.42), "#fff6c0", r=1.5, stroke=3, solid=False)
    return out(d, canvas, "draw button")


def price_tag():
    """The price of a draw under its button: a coin and 200 on a dark plate."""
    w, h = 280, 86
    d, canvas = fixed(w, h)
    d.rect(5, 5, w - 10, h - 10, NAVY.dark, r=38)
    d.rect(5, 10, w - 10, h - 15, NAVY, r=38)
    coin_icon(d, 60, 44, 28)
    label(d, 172, 24, "200", 54, fill="#ffe14d")
    return out(d, canvas, "draw price")


def light():
    """One of the lights round the draw button: a bulb with a soft halo and a flare."""
    w = h = 120
    d, canvas = fixed(w, h)
    d.defs.append('<radialGradient id="bulb" cx="0.5" cy="0.5" r="0.5">'
                  '<stop offset="0" stop-color="#fffbe0" stop-opacity="1"/>'
                  '<stop offset="0.35" stop-color="#ffe66b" stop-opacity="0.85"/>'
                  '<stop offset="1" stop-color="#ffd23f" stop-opacity="0"/></radialGradient>')
    d.raw('<circle cx="60" cy="-60" r="58" fill="url(#bulb)"/>')
    d.raw('<path d="M%s L%s L%s L%s Z" fill="#ffffff" opacity="0.9"/>'
          % (pt(60, 116), pt(66, 66), pt(60, 4), pt(54, 66)))
    d.raw('<path d="M%s L%s L%s L%s Z" fill="#ffffff" opacity="0.9"/>'
          % (pt(4, 60), pt(54, 66), pt(116, 60), pt(54, 54)))
    d.circle(60, 60, 14, "#ffffff", stroke=4, solid=False)
    return out(d, canvas, "draw light")


def win_burst():
    """The win effect behind a won slot: golden rays, a ring and sparkles."""
    w = h = 640
    d, canvas = fixed(w, h)
    c = 320
    d.defs.append('<radialGradient id="burst" cx="0.5" cy="0.5" r="0.5">'
                  '<stop offset="0.45" stop-color="#fffbe0" stop-opacity="0"/>'
                  '<stop offset="0.62" stop-color="#ffe14d" stop-opacity="0.8"/>'
                  '<stop offset="1" stop-color="#ff9f43" stop-opacity="0"/></radialGradient>')
    # The rays and the glow leave the middle clear: the won car shows through them.
    d.defs.append('<radialGradient id="clearmiddle" cx="0.5" cy="0.5" r="0.5">'
                  '<stop offset="0.42" stop-color="#ffffff" stop-opacity="0"/>'
                  '<stop offset="0.5" stop-color="#ffffff" stop-opacity="1"/></radialGradient>')
    d.defs.append('<mask id="ringonly"><rect x="0" y="-640" width="640" height="640" '
                  'fill="url(#clearmiddle)"/></mask>')
    d.raw('<g fill="#ffe14d" opacity="0.75" mask="url(#ringonly)">%s</g>' % wedges(c, c, 18, 10, 320))
    d.raw('<circle cx="%d" cy="-%d" r="230" fill="url(#burst)"/>' % (c, c))
    d.raw('<circle cx="%d" cy="-%d" r="190" fill="none" stroke="#ffffff" stroke-width="10" '
          'stroke-dasharray="18 22" opacity="0.9"/>' % (c, c))
    for i, colour in enumerate(CONFETTI * 2):
        a = math.radians(i * 30 + 8)
        r = 250 if i % 2 else 200
        x, y = c + r * math.cos(a), c + r * math.sin(a)
        star(d, x, y, 22 if i % 2 else 16, fill=colour, stroke=4)
    return out(d, canvas, "win burst")


def more_gold_tip():
    """The tip when the purse holds less than a draw: a dark plate with a coin and the words."""
    w, h = 760, 150
    d, canvas = fixed(w, h)
    d.rect(5, 5, w - 10, h - 10, OUTLINE, r=64, opacity=0.92)
    d.rect(14, 14, w - 28, h - 28, "none", r=56, stroke=4)
    coin_icon(d, 110, 76, 44)
    label(d, 430, 50, words("金币不足 200", "Need 200 gold"), 66, fill="#ffe14d", room=540)
    return out(d, canvas, "not enough gold tip")


def unlock_plate():
    """The plate behind a locked car's unlock condition, where the draw button stands."""
    w, h = 620, 150
    d, canvas = fixed(w, h)
    slab(d, 5, 5, w - 10, h - 12, TEAL, 60, lip=12)
    gloss(d, 46, h - 40, w - 92, 11, 0.4)
    padlock(d, 70, 66, 0.75)
    return out(d, canvas, "unlock plate")


def video_button():
    """The video button: a sky-blue round button with a play badge and +80 in gold."""
    w, h = 220, 220
    d, canvas = fixed(w, h)
    d.circle(110, 106, 100, SKY.dark, solid=False)
    d.circle(110, 112, 96, SKY, solid=False)
    d.raw('<ellipse cx="80" cy="-170" rx="42" ry="18" fill="#ffffff" opacity="0.35"/>')
    video_badge(d, 110, 132, 46)
    label(d, 110, 34, "+80", 54, fill="#ffe14d")
    return out(d, canvas, "video button")


def title():
    w, h = 620, 170
    d, canvas = fixed(w, h)
    ribbon(d, 80, 540, 38, 112, PINK, bend=6, tail=66, drop=28)
    label(d, 310, 70, words("车库", "Garage"), 76, room=400)
    return out(d, canvas, "shop title")


def badge(text, tone):
    """A corner badge: a folded ribbon across the top-left corner of a slot."""
    w = h = 140
    d, canvas = fixed(w, h)
    d.shape([(0, 62), (62, 140), (110, 140), (0, 30)], tone.dark, r=2, stroke=5, solid=False)
    d.shape([(0, 70), (70, 140), (120, 140), (0, 20)], tone, r=2, stroke=5, solid=False)
    d.raw('<text x="46" y="-84" font-family="%s" font-size="%s" '
          'font-weight="bold" fill="#ffffff" stroke="%s" stroke-width="5" paint-order="stroke" '
          'text-anchor="middle" transform="rotate(-45 46 -84)">%s</text>'
          % (font(text), fmt(fitted(text, 30, 96)), OUTLINE, text))
    return out(d, canvas, "badge " + text)


def build():
    return {
        "Sprites/shop/bg": background(),
        "Sprites/shop/bgAbove": above_background(),
        "Sprites/shop/showPanel": show_panel(),
        "Sprites/shop/slot": slot(),
        "Sprites/shop/slotSelect": slot_select(),
        "Sprites/shop/slotMask": slot_mask(),
        "Sprites/shop/dotOn": page_dot(True),
        "Sprites/shop/dotOff": page_dot(False),
        "Sprites/shop/progressTrack": progress_track(),
        "Sprites/shop/progressFill": progress_fill(),
        "Sprites/shop/cjBtn": draw_button(),
        "Sprites/shop/price": price_tag(),
        "Sprites/shop/light": light(),
        "Sprites/shop/winBurst": win_burst(),
        "Sprites/shop/moreGoldTip": more_gold_tip(),
        "Sprites/shop/unlockPlate": unlock_plate(),
        "Sprites/shop/videoBtn": video_button(),
        "Sprites/shop/title": title(),
        "Sprites/jiaobiao": badge(words("段位", "Rank"), Tone(276, 0.62, 0.58)),
        "Sprites/jiaobiao_2": badge(words("签到", "Daily"), Tone(150, 0.62, 0.48)),
    }
