"""The pops shown for a second where a pickup was taken: bursts in the pickup's colours, open
in the middle, so the hero stays visible through them."""

import math
import random

from palette import *  # noqa: F401,F403
from pickups import glint
from registry import sprite
from svg import (arc_d, circle, circle_d, ink, line_style, path, poly, rect,
                 star_points)


def around(cx, cy, r, count, turn=0):
    for i in range(count):
        a = math.radians(turn + i * 360 / count)
        yield cx + r * math.cos(a), cy + r * math.sin(a), a


def ring(cx, cy, r, color, width, opacity=0.9):
    return circle(cx, cy, r, fill="none", stroke=color, stroke_width=width, opacity=opacity)


def rays(cx, cy, inner, outer, count, color, opacity, spread=7, turn=0):
    shapes = []
    for x, y, a in around(cx, cy, outer, count, turn):
        side = math.radians(spread)
        p1 = (cx + inner * math.cos(a - side), cy + inner * math.sin(a - side))
        p2 = (cx + inner * math.cos(a + side), cy + inner * math.sin(a + side))
        shapes.append(poly([p1, (x, y), p2], fill=color, opacity=opacity))
    return shapes


def dashes(cx, cy, inner, outer, count, color, width, turn=0):
    d = ""
    for x, y, a in around(cx, cy, outer, count, turn):
        d += f"M{cx + inner * math.cos(a):.1f},{cy + inner * math.sin(a):.1f}L{x:.1f},{y:.1f}"
    return path(d, **line_style(color, width))


def sparkle_ring(cx, cy, r, count, size, edge, turn=0):
    return [glint(x, y, size * (1 if i % 2 == 0 else 0.6), edge=edge)
            for i, (x, y, _) in enumerate(around(cx, cy, r, count, turn))]


def puffs(cx, cy, r, count, size, fill, edge, turn=0, opacity=1):
    d = "".join(circle_d(x, y, size * (1 if i % 2 else 0.75))
                for i, (x, y, _) in enumerate(around(cx, cy, r, count, turn)))
    return path(d, fill=fill, stroke=edge, stroke_width=2.5, opacity=opacity)


@sprite("effect_eat_coin")
def effect_eat_coin(art):
    c = art.w / 2
    art.add(ring(c, c, 38, GOLD_LIGHT, 5), dashes(c, c, 44, 54, 8, GOLD, 4, turn=22.5),
            sparkle_ring(c, c, 46, 4, 11, GOLD_DARK))


@sprite("effect_eat_dollar")
def effect_eat_dollar(art):
    c = art.w / 2
    bills = [rect(x - 9, y - 5, 18, 10, 2, **ink(GREEN, 2),
                  transform=f"rotate({math.degrees(a) + 30:.0f} {x:.1f} {y:.1f})")
             for x, y, a in around(c, c, 52, 3, turn=-60)]
    art.add(ring(c, c, 40, GREEN_LIGHT, 5), dashes(c, c, 46, 58, 6, GREEN, 4, turn=0),
            bills, sparkle_ring(c, c, 50, 3, 10, GREEN_DARK, turn=0))


@sprite("effect_eat_golden")
def effect_eat_golden(art):
    c = art.w / 2
    art.add(rays(c, c, 30, 76, 12, GOLD_LIGHT, 0.7, spread=9),
            ring(c, c, 44, GOLD, 6),
            [poly(star_points(x, y, 11, 5), **ink(GOLD, 2.5))
             for x, y, _ in around(c, c, 62, 5, turn=-90)],
            sparkle_ring(c, c, 56, 5, 9, GOLD_DARK, turn=-54))


@sprite("effect_eat_spring")
def effect_eat_spring(art):
    c = art.w / 2
    lines = "".join(f"M{x},{y0}V{y1}" for x, y0, y1 in
                    ((34, 60, 14), (54, 50, 6), (86, 50, 6), (106, 60, 14)))
    # A burst of rays out of the coil, bold enough to read at a glance as the spring's kick.
    rays = "".join(
        f"M{c + 18 * math.cos(a):.1f},{72 - 18 * math.sin(a):.1f}"
        f"L{c + 60 * math.cos(a):.1f},{72 - 60 * math.sin(a):.1f}"
        for a in (math.radians(d) for d in range(15, 180, 30)))
    art.add(path(rays, **line_style(INK, 9, opacity=0.35)), path(rays, **line_style(GOLD, 5)),
            path(rays, **line_style(GOLD_LIGHT, 2)))
    art.add(path(lines, **line_style(WHITE, 6)), path(lines, **line_style(BLUE_LIGHT, 3)),
            path(arc_d(c, 60, 58, 30, 150), **line_style(RED_LIGHT, 5)),
            path(arc_d(c, 72, 44, 40, 140), **line_style(RED, 4)),
            glint(c, 24, 10, edge=BLUE_DARK), glint(18, 96, 7, edge=BLUE_DARK),
            glint(122, 96, 7, edge=BLUE_DARK))


@sprite("effect_eat_parachute")
def effect_eat_parachute(art):
    c = art.w / 2
    art.add(puffs(c, c, 50, 8, 13, WHITE, SMOKE_DARK, opacity=0.9),
            path(arc_d(c, c, 30, 200, 300), **line_style(ORANGE, 4.5)),
            path(arc_d(c, c, 30, 20, 120), **line_style(ORANGE, 4.5)))


@sprite("effect_eat_rocket")
def effect_eat_rocket(art):
    c = art.w / 2
    art.add(puffs(c, c + 8, 54, 7, 13, SMOKE, SMOKE_DARK, turn=10),
            poly(star_points(c, c, 52, 28, count=10), fill=FLAME_EDGE, opacity=0.85),
            poly(star_points(c, c, 40, 22, count=10, turn=-72), fill=FLAME),
            circle(c, c, 16, fill=FLAME_CORE))


@sprite("effect_eat_magnet")
def effect_eat_magnet(art):
    c = art.w / 2
    arcs = []
    for r, width in ((34, 5), (48, 4.5), (62, 4)):
        arcs.append(path(arc_d(c, c, r, 110, 250), **line_style(RED, width)))
        arcs.append(path(arc_d(c, c, r, -70, 70), **line_style(BLUE, width)))
    art.add(arcs, sparkle_ring(c, c, 56, 2, 9, PURPLE_DARK, turn=-90))


@sprite("effect_eat_extinguisher")
def effect_eat_extinguisher(art):
    c = art.w / 2
    art.add(puffs(c, c, 44, 9, 15, WHITE, ICE_DARK),
            puffs(c, c, 20, 5, 11, ICE_LIGHT, ICE_DARK, turn=20),
            [circle(x, y, 4, fill="none", stroke=ICE_DARK, stroke_width=2)
             for x, y, _ in around(c, c, 64, 6, turn=30)])


@sprite("effect_eat_bomb")
def effect_eat_bomb(art):
    c = art.w / 2
    art.add(puffs(c, c, 86, 10, 24, SMOKE_DARK, BOMB_LIGHT, opacity=0.85),
            poly(star_points(c, c, 104, 56, count=12), **ink(RED)),
            poly(star_points(c, c, 80, 44, count=12, turn=-75), fill=ORANGE),
            poly(star_points(c, c, 54, 30, count=9), fill=FLAME),
            circle(c, c, 24, fill=FLAME_CORE),
            [rect(x - 5, y - 5, 10, 10, 2, **ink(BOMB, 2.5),
                  transform=f"rotate({math.degrees(a):.0f} {x:.1f} {y:.1f})")
             for x, y, a in around(c, c, 110, 5, turn=18)])


@sprite("effect_eat_rock")
def effect_eat_rock(art):
    c = art.w / 2
    chunks = []
    for i, (x, y, a) in enumerate(around(c, c, 56, 6, turn=15)):
        s = 10 if i % 2 else 7
        chunks.append(poly([(x - s, y - s * 0.4), (x - s * 0.2, y - s), (x + s, y - s * 0.3),
                            (x + s * 0.6, y + s * 0.8), (x - s * 0.7, y + s * 0.7)],
                           **ink(STONE, 2.5)))
    art.add(puffs(c, c + 10, 34, 7, 16, STONE_LIGHT, STONE, opacity=0.75), chunks)


@sprite("effect_eat_line")
def effect_eat_line(art):
    rng = random.Random(5)
    colors = [RED, GOLD, GREEN, BLUE, PURPLE, ORANGE, PINK, TEAL]
    cx, cy = art.w / 2, art.h / 2
    bits = []
    for i in range(40):
        a = rng.uniform(0, math.tau)
        d = rng.uniform(0.35, 1.0)
        x, y = cx + math.cos(a) * d * (cx - 18), cy + math.sin(a) * d * (cy - 16)
        color = colors[i % len(colors)]
        if i % 3 == 0:
            bits.append(circle(x, y, 7, fill=color, stroke=INK, stroke_width=2))
        else:
            bits.append(rect(x - 10, y - 5, 20, 10, 2, fill=color, stroke=INK,
                             stroke_width=2,
                             transform=f"rotate({rng.uniform(0, 180):.0f} {x:.1f} {y:.1f})"))
    streamers = [path(f"M{cx + dx},{cy + 10}q{s * 20},-30 {s * 40},-20t{s * 40},-30t{s * 40},-20",
                      **line_style(color, 6))
                 for dx, s, color in ((-30, -1, BLUE), (30, 1, RED), (-20, -1, GOLD),
                                      (20, 1, GREEN))]
    art.add(rays(cx, cy, 30, 96, 14, GOLD_LIGHT, 0.5, spread=6), streamers, bits,
            glint(cx, cy - 56, 20), glint(cx - 130, cy + 34, 14), glint(cx + 136, cy - 24, 15))
