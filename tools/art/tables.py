"""The eight tables the tower stands on: 4 to 5 units wide, flat top, pivot at the foot."""
from svgkit import DARK, GOLD, OUTLINE, Tone, WHITE

WOOD = Tone(30, 0.62, 0.52)
WOOD_DARK = Tone(24, 0.6, 0.38)


def grain(y, x0, x1, colour, count=3, gap=9):
    return "".join('<rect x="%d" y="%d" width="%d" height="3" rx="1.5" fill="%s" opacity="0.55"/>'
                   % (x0 + k * 37 % 60, -(y + k * gap) - 3, x1 - x0 - 80, colour)
                   for k in range(count))


def wood_table(d):
    d.rect(-180, 16, 360, 22, WOOD_DARK, r=8)
    for x in (-206, 150):
        d.rect(x, 0, 56, 112, WOOD_DARK, r=10)
    d.rect(-212, 96, 424, 26, WOOD.shifted(-0.06), r=8)
    d.rect(-232, 118, 464, 40, WOOD, r=14, deco=(grain(126, -220, 220, WOOD_DARK.main),))


def stone_plinth(d):
    stone = Tone(38, 0.45, 0.72)
    joints = "".join('<rect x="%d" y="-140" width="4" height="100" fill="%s" opacity="0.4"/>'
                     % (x, stone.dark) for x in (-120, 0, 120))
    d.rect(-240, 0, 480, 44, stone.shifted(-0.08), r=12)
    d.rect(-206, 40, 412, 104, stone, r=10, deco=(joints,))
    d.rect(-236, 140, 472, 42, stone.shifted(0.04), r=14)


def toolbox(d):
    red = Tone(4, 0.75, 0.52)
    d.rect(-224, 0, 448, 150, red, r=18, deco=(
        '<rect x="-230" y="-82" width="460" height="8" fill="%s"/>' % red.dark,))
    d.rect(-120, 100, 60, 18, Tone(45, 0.2, 0.8), r=5, stroke=4)
    d.rect(60, 100, 60, 18, Tone(45, 0.2, 0.8), r=5, stroke=4)
    d.rect(-40, 22, 80, 16, DARK, r=8, stroke=4)
    d.rect(-232, 146, 464, 30, red.shifted(0.06), r=12)


def crate_stack(d):
    for x in (-236, 4):
        d.rect(x, 0, 232, 124, WOOD, r=8, deco=(
            '<polygon points="%d,-14 %d,-14 %d,-110 %d,-110" fill="%s"/>'
            % (x + 12, x + 40, x + 220, x + 192, WOOD_DARK.main),))
        d.rect(x + 6, 6, 220, 112, "none", r=6, stroke=6, solid=False)
    d.rect(-244, 120, 488, 34, Tone(35, 0.6, 0.6), r=12, deco=(grain(128, -232, 232,
                                                                       WOOD_DARK.main, 2),))


def drums(d):
    blue = Tone(205, 0.75, 0.5)
    for x in (-228, -74, 80):
        d.rect(x, 0, 148, 162, blue, r=22, deco=(
            '<rect x="%d" y="-60" width="160" height="10" fill="%s"/>'
            '<rect x="%d" y="-118" width="160" height="10" fill="%s"/>'
            % (x - 6, blue.dark, x - 6, blue.dark),))
    d.rect(-240, 158, 480, 30, WOOD, r=12, deco=(grain(164, -230, 230, WOOD_DARK.main, 2),))


def workbench(d):
    cabinet = Tone(160, 0.55, 0.45)
    d.rect(-214, 0, 428, 156, cabinet, r=14)
    for y in (18, 66, 114):
        d.rect(-190, y, 176, 36, cabinet.shifted(0.08), r=8, stroke=4)
        d.rect(14, y, 176, 36, cabinet.shifted(0.08), r=8, stroke=4)
        d.rect(-120, y + 14, 36, 8, WHITE, r=4, stroke=3)
        d.rect(84, y + 14, 36, 8, WHITE, r=4, stroke=3)
    d.rect(-242, 152, 484, 46, WOOD, r=14, deco=(grain(160, -230, 230, WOOD_DARK.main),))


def gift_box(d):
    purple = Tone(285, 0.6, 0.55)
    ribbon = '<rect x="-26" y="-220" width="52" height="220" fill="%s"/>' % GOLD.main
    d.rect(-218, 0, 436, 160, purple, r=14, deco=(ribbon,))
    d.rect(-234, 150, 468, 44, purple.shifted(0.06), r=14, deco=(ribbon,))
    for x, y in ((-150, 60), (120, 90), (-110, 120), (160, 30)):
        d.circle(x, y, 10, WHITE, stroke=3, solid=False)


def toy_blocks(d):
    for i, (x, h, letter) in enumerate(((-228, 6, "A"), (-76, 48, "B"), (76, 208, "C"))):
        tone = Tone(h, 0.8, 0.55)
        d.rect(x, 0, 152, 150, tone, r=16)
        d.rect(x + 26, 24, 100, 100, tone.shifted(0.16), r=12, stroke=4)
        d.text(x + 76, 46, letter, 84, fill="#ffffff", stroke_w=8)
    d.rect(-240, 146, 480, 30, Tone(30, 0.62, 0.58), r=12)


TABLES = [wood_table, stone_plinth, toolbox, crate_stack, drums, workbench, gift_box, toy_blocks]
