"""Art of a challenge run's end at the 1080 x 1920 reference (6 px outline): the revive card with
its countdown ring, travelling dot and buttons, and the record screen's header, rows and lower
card. The record screen's reward buttons are the versus result's. Canvases are fixed sizes
with the origin at the bottom-left, y up."""
import math

from svgkit import GOLD, OUTLINE, Tone, fmt, words
from interface import ORANGE, SKY, YELLOW, fixed, out
from versus import (CREAM, NAVY, big_button, coin_icon, gloss, label, result_panel, result_row,
                    ribbon, star, star_points, video_badge)

MINT = Tone(150, 0.62, 0.52)  # the record screen's best-round row
HEART = Tone(352, 0.82, 0.60)


def heart(d, cx, cy, s, tone):
    """A chunky heart, `s` wide, its point at the bottom."""
    pts = []
    for i in range(48):
        t = 2 * math.pi * i / 48
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * s / 34, cy + y * s / 34))
    d.shape([(x, y - 5) for x, y in pts][::-1], tone.dark, r=2, stroke=0)
    d.shape(pts[::-1], tone, r=2)
    d.raw('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" opacity="0.5"/>'
          % (fmt(cx - s * 0.2), fmt(-(cy + s * 0.18)), fmt(s * 0.1), fmt(s * 0.06)))


def revive_header():
    """The revive card's title ribbon: "继续挑战" with a heart on either side."""
    w, h = 820, 240
    d, canvas = fixed(w, h)
    ribbon(d, 120, 700, 50, 140, HEART, bend=14, tail=90, drop=36)
    for x in (150, 670):
        heart(d, x, 200, 64, HEART.shifted(0.1))
    label(d, 410, 50 + 70 + 14 - 44, words("继续挑战", "Keep going?"), 96, width=13, room=500)
    return out(d, canvas, "revive header")


def ring_track():
    """The well the countdown ring runs in, with "回合" under the rounds in its middle."""
    w = h = 440
    d, canvas = fixed(w, h)
    c = w / 2
    d.circle(c, c - 6, 206, NAVY.shifted(-0.06), solid=False)
    d.circle(c, c, 206, NAVY, solid=False)
    d.circle(c, c, 142, NAVY.shifted(0.08), solid=False)
    d.raw('<circle cx="%s" cy="-%s" r="174" fill="none" stroke="#000000" stroke-width="52" '
          'opacity="0.22"/>' % (fmt(c), fmt(c)))
    d.raw('<path d="M %s %s A 120 120 0 0 1 %s %s" fill="none" stroke="#ffffff" '
          'stroke-width="10" stroke-linecap="round" opacity="0.18"/>'
          % (fmt(c - 100), fmt(-(c + 60)), fmt(c + 60), fmt(-(c + 100))))
    label(d, c, c - 112, words("回合", "Round"), 48, shadow=False, room=200)
    return out(d, canvas, "revive ring track")


def ring_fill():
    """The countdown ring itself, radially filled by the game: a warm band with a gloss."""
    w = h = 440
    d, canvas = fixed(w, h)
    c = w / 2
    d.defs.append('<linearGradient id="band" x1="0" y1="0" x2="0" y2="1">'
                  '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
                  '</linearGradient>' % (YELLOW.light, ORANGE.main))
    d.raw('<circle cx="%s" cy="-%s" r="174" fill="none" stroke="%s" stroke-width="58"/>'
          % (fmt(c), fmt(c), OUTLINE))
    d.raw('<circle cx="%s" cy="-%s" r="174" fill="none" stroke="url(#band)" stroke-width="44"/>'
          % (fmt(c), fmt(c)))
    d.raw('<circle cx="%s" cy="-%s" r="186" fill="none" stroke="#ffffff" stroke-width="8" '
          'opacity="0.45"/>' % (fmt(c), fmt(c)))
    return out(d, canvas, "revive ring")


def ring_dot():
    """The spark that travels along the ring's emptying edge."""
    w = h = 96
    d, canvas = fixed(w, h)
    c = w / 2
    d.defs.append('<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5">'
                  '<stop offset="0" stop-color="#fffbe0" stop-opacity="1"/>'
                  '<stop offset="0.6" stop-color="#ffe066" stop-opacity="0.6"/>'
                  '<stop offset="1" stop-color="#ffd23f" stop-opacity="0"/></radialGradient>')
    d.raw('<circle cx="%s" cy="-%s" r="48" fill="url(#glow)"/>' % (fmt(c), fmt(c)))
    d.shape(star_points(c, c - 3, 30, 14), GOLD.dark, r=2, stroke=0)
    star(d, c, c, 30, GOLD.shifted(0.12))
    return out(d, canvas, "revive ring dot")


def record_header():
    """The record screen's title: "挑战结束" on a ribbon under three stars."""
    w, h = 900, 300
    d, canvas = fixed(w, h)
    ribbon(d, 130, 770, 40, 150, ORANGE, bend=20, tail=96, drop=40)
    for x, y, r in ((450, 262, 34), (340, 242, 24), (560, 242, 24)):
        d.shape(star_points(x, y - 4, r, r * 0.5), GOLD.dark, r=r * 0.08)
        star(d, x, y, r, GOLD)
    label(d, 450, 40 + 75 + 20 - 47, words("挑战结束", "Run over"), 104, width=14, room=560)
    return out(d, canvas, "record header")


def reward_plate():
    """The lower card's gold row: a coin and "奖励" on a slab, a dark well for the digits."""
    w, h = 660, 130
    d, canvas = fixed(w, h)
    d.rect(5, 5, w - 10, h - 10, NAVY, r=48)
    d.raw('<rect x="300" y="-106" width="320" height="10" rx="5" fill="#ffffff" opacity="0.14"/>')
    d.rect(5, 5, 270, h - 10, YELLOW.dark, r=48)
    d.rect(5, 13, 270, h - 18, YELLOW, r=48)
    gloss(d, 30, h - 34, 220, 9, 0.45)
    coin_icon(d, 64, 66, 36)
    label(d, 176, 44, words("奖励", "Reward"), 56, room=170)
    return out(d, canvas, "record reward row")


def give_up_button():
    return big_button(words("放弃", "Give up"), SKY, None, 400, 130)


def revive_button():
    return big_button(words("看视频复活", "Watch & revive"), YELLOW, video_badge)


def build():
    return {
        "Sprites/record/reviveCard": result_panel(CREAM, "revive card", 860, 1000),
        "Sprites/record/reviveHeader": revive_header(),
        "Sprites/record/ringTrack": ring_track(),
        "Sprites/record/ringFill": ring_fill(),
        "Sprites/record/ringDot": ring_dot(),
        "Sprites/record/reviveBtn": revive_button(),
        "Sprites/record/giveUpBtn": give_up_button(),
        "Sprites/record/recordHeader": record_header(),
        "Sprites/record/recordCard": result_panel(CREAM, "record card", 900, 420),
        "Sprites/record/bestRow": result_row(words("最高", "Best"), MINT),
        "Sprites/record/rewardRow": reward_plate(),
    }
