#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drafts the sprite set's text files from shape descriptions.

The text files in game/devices/sprites are the source of truth and are edited by hand;
this script only made the first drafts (and can redraw a group after a change of shape),
because the rising and falling pictures are the level ones turned to the 1-in-2 grade of
the track, which is tedious to do pixel by pixel. Run it from anywhere: it finds the tree
from where it lies.
"""
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "game", "devices", "sprites")
FONT_H = os.path.join(ROOT, "game", "devices", "font.h")

HEX = "0123456789ABCDEF"
GRADE = math.atan2(1, 2)  # sloped track climbs one line for every two pixels


def load_font():
    glyph_bytes = []
    started = False
    with open(FONT_H) as f:
        for line in f:
            line = line.strip()
            if line.startswith("inline constexpr uint8_t kFont"):
                started = True
                continue
            if started:
                if line.startswith("};"):
                    break
                for tok in line.split("//")[0].split(","):
                    tok = tok.strip()
                    if tok:
                        glyph_bytes.append(int(tok, 0))
    return glyph_bytes


FONT = load_font()


def glyph(ch):
    h = FONT[0]
    base = 1 + (ord(ch) - 32) * h
    return FONT[base:base + h]


class Canvas:
    def __init__(self, w, h, fill=None):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def hline(self, x0, x1, y, c):
        self.rect(x0, y, x1, y, c)

    def vline(self, x, y0, y1, c):
        self.rect(x, y0, x, y1, c)

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def text(self, s, x, y, c):
        for ch in s:
            for r, bits in enumerate(glyph(ch)):
                for b in range(8):
                    if bits & (0x80 >> b):
                        self.set(x + b, y + r, c)
            x += 8

    def rows(self):
        return ["".join("." if p is None else HEX[p] for p in row) for row in self.px]


# ---------------------------------------------------------------- top views
# A top view is a painter in the vehicle's own coordinates: u along the body from the
# left end (0 .. L), v across it from the upper side (0 .. T). It answers a colour or None.
L, T = 54.0, 16.0


def edge(u, v):
    return u < 1 or u >= L - 1 or v < 1 or v >= T - 1


def box_car(colour, seam):
    def paint(u, v):
        if edge(u, v):
            return 0
        if 7.0 <= v < 9.0:  # roof walk
            return 12
        if int(u) % 6 == 3:
            return seam
        return colour
    return paint


def covered_hopper(u, v):
    if edge(u, v):
        return 0
    if 6.5 <= v < 9.5 and int(u) % 8 in (2, 3, 4, 5) and 3 <= u < L - 3:
        return 12  # loading hatches along the roof
    return 11


def gondola(u, v):
    if edge(u, v):
        return 0
    if u < 2.5 or u >= L - 2.5 or v < 2.5 or v >= T - 2.5:
        return 2
    return 3 if int(u) % 9 == 4 else 1  # load floor with cross ribs


def flat_car(u, v):
    if edge(u, v):
        return 0
    if int(u) % 5 == 0:
        return 12  # plank joints
    return 10


def open_hopper(u, v):
    if edge(u, v):
        return 0
    if u < 2.5 or u >= L - 2.5 or v < 2.5 or v >= T - 2.5:
        return 4
    return 0 if int(u) % 13 == 6 else 12  # bays between the cross ridges


def tank_car(u, v):
    # Rounded heads: the body narrows toward both ends.
    end = min(u, L - u)
    if end < 5:
        half = math.sqrt(max(0.0, 25 - (5 - end) ** 2)) * (T / 2) / 5
        if abs(v - T / 2) > half:
            return None
        if abs(v - T / 2) > half - 1.2:
            return 0
    elif v < 1 or v >= T - 1:
        return 0
    if 3.0 <= v < 4.5:
        return 11  # highlight along the barrel
    return 12


def engine(u, v):
    if edge(u, v):
        return 0
    if u < 2.5 or u >= L - 2.5 or v < 2.5 or v >= T - 2.5:
        return 12  # walkway round the hood
    if 36 <= u < 45:
        return 6  # cab roof
    if int(u) % 7 == 3 and (u < 18 or u >= 46):
        return 8  # radiator fans on the long hood
    return 7


def caboose(u, v):
    if edge(u, v):
        return 0
    if u < 3.5 or u >= L - 3.5:
        return 12  # end platforms
    if 38 <= u < 46 and 3 <= v < T - 3:
        return 8  # cupola
    return 14


def coach(u, v):
    # The other train's long car: a streamlined car with rounded ends.
    end = min(u, L - u)
    if end < 3 and abs(v - T / 2) > T / 2 - (3 - end) * 1.5:
        return None
    if edge(u, v) or (end < 3 and abs(v - T / 2) > T / 2 - (3 - end) * 1.5 - 1):
        return 0
    if 6.5 <= v < 9.5:
        return 11
    return 5


TOP_VIEWS = {
    10: ("engine", engine, "E"),
    11: ("car 1, box car", box_car(6, 8), "1"),
    12: ("car 2, covered hopper", covered_hopper, "2"),
    13: ("car 3, gondola", gondola, "3"),
    14: ("car 4, flat car", flat_car, "4"),
    15: ("car 5, open hopper", open_hopper, "5"),
    16: ("car 6, tank car", tank_car, "6"),
    17: ("car 7, box car", box_car(8, 0), "7"),
    18: ("car 8, box car", box_car(9, 8), "8"),
    19: ("caboose", caboose, "C"),
}


def turned(painter, w, h, cx, cy, angle, mark):
    """Paints a top view centred at (cx, cy), its length turned by angle (radians,
    positive = rising toward the right), with its mark upright in a white circle."""
    c = Canvas(w, h)
    ca, sa = math.cos(angle), math.sin(angle)
    for y in range(h):
        for x in range(w):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            u = dx * ca - dy * sa + L / 2
            v = dx * sa + dy * ca + T / 2
            if 0 <= u < L and 0 <= v < T:
                col = painter(u, v)
                if col is not None:
                    c.set(x, y, col)
    if mark:
        c.disc(cx, cy, 7.0, 15)
        gx = int(round(cx)) - 4
        if mark in "EC":
            gx += 0
        c.text(mark, gx, int(round(cy)) - 5, 0)
    return c


def level(painter, mark):
    return turned(painter, 56, 26, 28.0, 13.0, 0.0, mark)


def sloped(painter, mark, rising, w=59, h=48):
    return turned(painter, w, h, 28.0, 23.0, GRADE if rising else -GRADE, mark)


# ---------------------------------------------------------------- side views
SKY = 5


def side_base():
    c = Canvas(64, 26, SKY)
    c.hline(0, 63, 23, 12)  # rail
    for x in range(0, 64, 4):
        c.rect(x, 24, x + 2, 25, 10)  # ties
    return c


def truck(c, x):
    """A two-axle truck whose left wheel starts at x."""
    c.hline(x, x + 13, 18, 0)
    for wx in (x + 1, x + 8):
        c.rect(wx, 19, wx + 4, 22, 0)
        c.rect(wx + 1, 20, wx + 3, 21, 12)


def couplers(c, y=17):
    c.rect(0, y, 2, y + 1, 0)
    c.rect(61, y, 63, y + 1, 0)


def side_box(colour, number):
    c = side_base()
    c.rect(3, 3, 60, 16, 0)
    c.rect(4, 4, 59, 15, colour)
    c.hline(3, 60, 2, 12)  # roof
    c.rect(25, 5, 38, 15, 0)  # sliding door, its two leaves
    c.rect(26, 6, 31, 14, colour)
    c.rect(33, 6, 37, 14, colour)
    c.hline(27, 30, 10, 0)
    c.hline(34, 36, 10, 0)
    c.text(number, 8, 5, 15)
    for y in range(5, 15, 2):
        c.hline(53, 56, y, 0)  # ladder
    truck(c, 4)
    truck(c, 46)
    c.hline(3, 60, 17, 0)
    couplers(c)
    return c


def side_covered_hopper(number):
    c = side_base()
    c.rect(4, 3, 59, 13, 0)
    c.rect(5, 4, 58, 12, 11)
    c.hline(6, 57, 2, 12)  # roof hatches
    for bx in (10, 24, 38):
        for i in range(5):
            c.hline(bx + i, bx + 14 - i, 13 + i, 0 if i == 4 else 11)
            c.set(bx + i, 13 + i, 0)
            c.set(bx + 14 - i, 13 + i, 0)
    for rx in range(9, 56, 7):
        c.vline(rx, 4, 12, 12)  # side posts
    c.rect(8, 5, 15, 11, 11)
    c.text(number, 8, 4, 0)
    truck(c, 2)
    truck(c, 48)
    c.hline(3, 60, 17, 0)
    couplers(c)
    return c


def side_gondola(number):
    c = side_base()
    c.rect(3, 5, 60, 16, 0)
    c.rect(4, 6, 59, 15, 2)
    for rx in range(18, 58, 6):
        c.vline(rx, 6, 15, 1)  # side stakes
    c.text(number, 7, 6, 15)
    truck(c, 4)
    truck(c, 46)
    c.hline(3, 60, 17, 0)
    couplers(c)
    return c


def side_flat(number):
    c = side_base()
    c.rect(2, 14, 61, 16, 0)
    c.hline(3, 60, 15, 10)
    for px in range(6, 60, 8):
        c.set(px, 16, 12)  # stake pockets
    c.text(number, 28, 3, 0)
    truck(c, 4)
    truck(c, 46)
    c.hline(2, 61, 17, 0)
    couplers(c)
    return c


def side_open_hopper(number):
    c = side_base()
    c.rect(3, 3, 60, 14, 0)
    c.rect(4, 4, 59, 13, 4)
    for bx in (20, 40):
        for i in range(4):
            c.hline(bx + i, bx + 14 - i, 14 + i, 4)
            c.set(bx + i, 14 + i, 0)
            c.set(bx + 14 - i, 14 + i, 0)
        c.hline(bx + 4, bx + 10, 17, 0)
    for rx in (18, 38, 56):
        c.vline(rx, 4, 13, 0)  # side ribs
    c.text(number, 7, 4, 15)
    truck(c, 2)
    truck(c, 48)
    c.hline(3, 60, 17, 0)
    couplers(c)
    return c


def side_tank(number):
    c = side_base()
    for x in range(4, 60):
        end = min(x - 4, 59 - x)
        top = 5 if end >= 3 else 5 + (3 - end)
        bottom = 15 if end >= 3 else 15 - (3 - end)
        c.vline(x, top, bottom, 12)
        c.set(x, top, 0)
        c.set(x, bottom, 0)
    c.hline(7, 56, 7, 11)  # highlight
    c.rect(29, 2, 34, 4, 0)  # dome
    c.rect(30, 3, 33, 4, 12)
    c.hline(4, 59, 16, 0)  # frame and walkway
    c.text(number, 12, 6, 15)
    truck(c, 4)
    truck(c, 46)
    c.hline(3, 60, 17, 0)
    couplers(c)
    return c


def side_engine():
    c = side_base()
    c.rect(2, 15, 61, 17, 0)  # frame and walkway
    c.hline(2, 61, 14, 12)
    # long hood on the left, cab, short hood on the right
    c.rect(5, 7, 40, 13, 0)
    c.rect(6, 8, 39, 13, 7)
    for lx in range(9, 38, 5):
        c.vline(lx, 9, 12, 6)  # louvres
    c.rect(41, 2, 53, 13, 0)
    c.rect(42, 3, 52, 13, 7)
    c.rect(44, 4, 50, 7, 15)  # cab window
    c.rect(46, 4, 46, 7, 0)
    c.hline(40, 54, 1, 0)  # cab roof
    c.rect(54, 8, 59, 13, 0)
    c.rect(55, 9, 58, 13, 7)
    c.hline(6, 58, 11, 14)  # stripe
    c.rect(12, 5, 14, 6, 0)  # exhaust stack
    c.rect(3, 16, 60, 16, 7)
    truck(c, 5)
    truck(c, 44)
    couplers(c, 16)
    return c


def side_caboose():
    c = side_base()
    c.rect(8, 5, 55, 16, 0)
    c.rect(9, 6, 54, 15, 14)
    c.hline(6, 57, 4, 0)  # roof
    c.rect(24, 0, 39, 4, 0)  # cupola
    c.rect(25, 1, 38, 4, 14)
    c.rect(27, 2, 30, 3, 15)
    c.rect(33, 2, 36, 3, 15)
    for wx in (13, 44):
        c.rect(wx, 8, wx + 5, 11, 15)  # windows
        c.rect(wx, 8, wx + 5, 8, 0)
    c.hline(9, 54, 13, 15)
    c.hline(2, 61, 16, 0)  # deck
    for rx in (3, 60):
        c.vline(rx, 8, 15, 0)  # end railings
    c.hline(3, 8, 8, 0)
    c.hline(55, 60, 8, 0)
    truck(c, 6)
    truck(c, 44)
    c.hline(2, 61, 17, 0)
    couplers(c)
    return c


def side_empty():
    return side_base()


# ---------------------------------------------------------------- small pictures
# The aspects' shapes, so that a lamp reads without its colour: "#" lit, "o" dark, "*"
# the glint. The plain lamps are all of the first.
LAMP_FILLED = [".###.", "#*###", "#####", "#####", ".###."]
LAMP_RING = [".###.", "#ooo#", "#ooo#", "#ooo#", ".###."]
LAMP_BAR = [".###.", "#*###", "#ooo#", "#####", ".###."]


def lamp(colour, shape=LAMP_FILLED):
    c = Canvas(5, 5)
    lit = {"#": colour, "o": 0, "*": 15}  # the glint, so the lamp reads as lit
    for y, row in enumerate(shape):
        for x, ch in enumerate(row):
            if ch in lit:
                c.set(x, y, lit[ch])
    return c


def coupler():
    c = Canvas(13, 10)
    c.rect(1, 4, 11, 5, 12)
    c.hline(1, 11, 3, 0)
    c.hline(1, 11, 6, 0)
    for kx in (0, 9):
        c.rect(kx, 2, kx + 3, 7, 0)
        c.rect(kx + 1, 3, kx + 2, 6, 11)
    return c


def straight_points(facing_left=False):
    # Set 3 columns further right (routes leaving to the left), the picture's last seven
    # pixels lie behind the points, where the track may already climb: left out there.
    c = Canvas(40, 2)
    c.rect(0, 0, 32 if facing_left else 39, 1, 15)
    return c


def diagonal_points(rising):
    # Exactly the schematic's diagonal track (two lines thick, a line every two pixels)
    # where the picture lies, so that it closes the gap the picture leaves at the points.
    c = Canvas(31, 14)
    for r in range(14):
        step = 13 - r if rising else r
        c.rect(2 * step + 1, r, 2 * step + 4, r, 15)
    return c


# ---------------------------------------------------------------- files
def block(num, comment, offset, canvas):
    lines = ["# " + comment, "picture %d" % num, "offset %d %d" % offset,
             "size %d %d" % (canvas.w, canvas.h)]
    lines += canvas.rows()
    return "\n".join(lines) + "\n"


def write(name, header, blocks):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(header)
        for b in blocks:
            f.write("\n" + b)


def main():
    head = ("# %s\n# One picture per block: number, offset (8-pixel columns, lines), size\n"
            "# (pixels), then its rows. Hex digits are colour numbers, \".\" is outside.\n")
    write("lamps.txt", head % ("Signal lamps: the aspect shown at a signal, by shape as well as "
                               "by colour, so that\n# a player who cannot tell the colours apart "
                               "still reads it: clear is a ring, caution a\n# lamp crossed by a "
                               "dark bar, stop a filled lamp."),
          [block(n, name, (0, 0), lamp(c, shape))
           for n, name, c, shape in ((1, "clear: a green ring", 3, LAMP_RING),
                                     (2, "caution: a yellow lamp with a bar", 7, LAMP_BAR),
                                     (3, "stop: a filled red lamp", 14, LAMP_FILLED))])
    write("plain_lamps.txt", head % ("Signal lamps told apart by colour alone, as they were first "
                                     "drawn: the set the player\n# may choose instead of the shaped "
                                     "lamps of lamps.txt. Only pictures 1..3."),
          [block(n, name, (0, 0), lamp(c))
           for n, name, c in ((1, "green lamp", 3), (2, "yellow lamp", 7), (3, "red lamp", 14))])
    write("other_train.txt", head % "The other train's long car (its engine is the local's).",
          [block(4, "long car, level", (-4, -13), level(coach, None)),
           block(5, "long car, rising toward the right", (-4, -23),
                 sloped(coach, None, True, 57, 46)),
           block(6, "long car, falling toward the right", (-4, -23),
                 sloped(coach, None, False, 57, 46))])
    write("coupler.txt", head % "Coupler: drawn midway between two coupled vehicles.",
          [block(9, "coupler", (-1, -5), coupler())])
    copies = "\n".join("# unused slot, kept with the shape of car 1\npicture %d copy 11\n" % n
                       for n in (7, 8, 40))
    write("top_level.txt", head % "Top views on level track: engine, cars 1 to 8, caboose.",
          [block(n, d + ", level", (-4, -13), level(p, m))
           for n, (d, p, m) in TOP_VIEWS.items()] + [copies])
    write("top_rising.txt", head % "Top views on track rising toward the right.",
          [block(n + 10, d + ", rising", (-4, -23), sloped(p, m, True))
           for n, (d, p, m) in TOP_VIEWS.items()])
    write("top_falling.txt", head % "Top views on track falling toward the right.",
          [block(n + 20, d + ", falling", (-4, -23), sloped(p, m, False))
           for n, (d, p, m) in TOP_VIEWS.items()])
    write("switch_points.txt", head % "Switch points: the route a switch is lined for.",
          [block(41, "straight points above the track", (-4, -9), straight_points()),
           block(42, "diagonal points rising to the right", (-4, -7), diagonal_points(True)),
           block(43, "straight points below the track", (-4, 7), straight_points()),
           block(44, "diagonal points falling to the right", (-4, -7), diagonal_points(False)),
           block(45, "straight points below the track, set 3 columns further right", (-1, 7),
                 straight_points(True)),
           block(46, "diagonal points rising to the right, set 3 columns further right", (-1, -7),
                 diagonal_points(True)),
           block(47, "straight points above the track, set 3 columns further right", (-1, -9),
                 straight_points(True)),
           block(48, "diagonal points falling to the right, set 3 columns further right", (-1, -7),
                 diagonal_points(False))])
    sides = [(89, "empty cell", side_empty()), (90, "engine", side_engine()),
             (91, "car 1, box car", side_box(6, "1")),
             (92, "car 2, covered hopper", side_covered_hopper("2")),
             (93, "car 3, gondola", side_gondola("3")),
             (94, "car 4, flat car", side_flat("4")),
             (95, "car 5, open hopper", side_open_hopper("5")),
             (96, "car 6, tank car", side_tank("6")),
             (97, "car 7, box car", side_box(8, "7")),
             (98, "car 8, box car", side_box(9, "8")),
             (99, "caboose", side_caboose())]
    write("side_views.txt", head % "Side views of the consist panel, opaque 64 x 26 cells.",
          [block(n, d, (0, 0), c) for n, d, c in sides])


if __name__ == "__main__":
    main()
