"""Scenery behind the play: three skies and hills (day, dusk, night), the ground, the cloud
and haze layers that scroll at their own pace, and the finish line.

The large layers are rasterised at up to 1200 x 2600 pixels, so they stay cheap to draw:
gradients and a few flat shapes, no filters. Clouds and haze are shared by the three themes,
so they are pale and partly transparent and take on the sky behind them.
"""

import math
import random

from palette import *  # noqa: F401,F403
from registry import sprite
from svg import circle, circle_d, ellipse, ellipse_d, ink, num, path, rect


def smooth_d(points, bottom):
    """A closed band: a smooth curve through the points (quadratic joins at midpoints) down to
    `bottom` at both ends."""
    d = f"M{num(points[0][0])},{num(bottom)}L{num(points[0][0])},{num(points[0][1])}"
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        d += f"Q{num(x0)},{num(y0)} {num((x0 + x1) / 2)},{num((y0 + y1) / 2)}"
    d += f"L{num(points[-1][0])},{num(points[-1][1])}L{num(points[-1][0])},{num(bottom)}Z"
    return d


def ridge(width, base, waves, step=30):
    """Heights along the width: a few sines added up, so each band has its own rhythm."""
    points = []
    x = -step
    while x <= width + step:
        y = base + sum(a * math.sin(x / width * math.tau * f + p) for a, f, p in waves)
        points.append((x, y))
        x += step
    return points


# Skies ------------------------------------------------------------------------------------


def sky_gradient(art, colors):
    stops = [(i / (len(colors) - 1), c) for i, c in enumerate(colors)]
    art.add(rect(0, 0, art.w, art.h, fill=art.linear(stops, 0, 0, 0, art.h)))


def glow(art, cx, cy, r, color, opacity):
    fill = art.radial([(0, color, opacity), (1, color, 0)], cx, cy, r)
    return circle(cx, cy, r, fill=fill)


@sprite("sky_day")
def sky_day(art):
    sky_gradient(art, SKY["day"])
    art.add(glow(art, 990, 720, 260, "#fff8d0", 0.8), circle(990, 720, 70, fill="#fff6c4"))


@sprite("sky_dusk")
def sky_dusk(art):
    sky_gradient(art, SKY["dusk"])
    # The sun going down: just above the hills when the level starts (the ground's top is 500
    # pixels above the bottom, the hills reach 850), low on the screen when the sky follows
    # the camera. Sun and moon keep to the sides, clear of the pickups' lanes (within 2.6
    # units of the middle), so no coin ever sits on a disc of its own colour.
    art.add(glow(art, 960, 1620, 340, "#ffe28a", 0.7), circle(960, 1620, 120, fill="#ffd36e"),
            circle(960, 1620, 120, fill="none", stroke="#ffeaa0", stroke_width=14, opacity=0.6))
    rng = random.Random(7)
    art.add(stars(rng, art.w, 1000, 26, 0.6))


@sprite("sky_night")
def sky_night(art):
    sky_gradient(art, SKY["night"])
    rng = random.Random(3)
    art.add(stars(rng, art.w, 1900, 70, 0.9))
    moon_x, moon_y = 220, 820
    art.add(glow(art, moon_x, moon_y, 240, "#c8d4ff", 0.35),
            circle(moon_x, moon_y, 78, fill="#fff4cf"),
            circle(moon_x - 24, moon_y - 18, 14, fill="#efe0b0"),
            circle(moon_x + 26, moon_y + 20, 10, fill="#efe0b0"),
            circle(moon_x + 10, moon_y - 34, 7, fill="#efe0b0"))


def stars(rng, width, height, count, brightness):
    shapes = []
    for _ in range(count):
        x, y = rng.uniform(20, width - 20), rng.uniform(20, height)
        r = rng.choice((2, 2.5, 3, 3.5, 4.5))
        fade = 1 - y / height * 0.6
        shapes.append(circle(x, y, r, fill="#fffbe8", opacity=round(brightness * fade, 2)))
    return shapes


# Hills and ground -------------------------------------------------------------------------

HILL_BANDS = [
    (150, [(40, 1.3, 0.4), (22, 3.1, 1.0)]),
    (210, [(34, 1.8, 2.2), (16, 4.2, 0.3)]),
    (285, [(26, 2.4, 4.1), (12, 5.3, 1.7)]),
]
TREES = [(110, 3), (180, 2), (470, 2), (800, 3), (880, 2), (1090, 2)]


@sprite("hills_day", "hills_dusk", "hills_night")
def hills(art, sprite_id):
    colors = HILLS[sprite_id.split("_")[1]]
    for (base, waves), color in zip(HILL_BANDS, colors):
        art.add(path(smooth_d(ridge(art.w, base, waves), art.h + 2), fill=color))
    # Round trees on the front band, in its own colour, a shade darker.
    front_base, front_waves = HILL_BANDS[-1]
    for x, size in TREES:
        ground = front_base + sum(a * math.sin(x / art.w * math.tau * f + p)
                                  for a, f, p in front_waves)
        r = 12 + size * 6
        art.add(rect(x - 4, ground - r, 8, r + 6, fill=colors[2]),
                circle(x, ground - r - r * 0.6, r, fill=colors[2]),
                circle(x - r * 0.3, ground - r - r * 0.85, r * 0.35, fill=colors[1], opacity=0.5))


@sprite("ground")
def ground(art):
    top = ridge(art.w, 22, [(5, 9, 0.3), (3, 23, 1.1)], step=20)
    art.add(
        rect(0, 30, art.w, art.h - 30, fill=SOIL),
        path(smooth_d(ridge(art.w, 150, [(6, 7, 0.9)], step=40), art.h + 2), fill=SOIL_DARK),
        path(smooth_d(top, 56), fill=GRASS_DARK),
        path(smooth_d([(x, y - 8) for x, y in top], 46), fill=GRASS),
        path(smooth_d([(x, y - 14) for x, y in top], 26), fill=GRASS_LIGHT, opacity=0.7),
    )
    rng = random.Random(11)
    for _ in range(14):
        x, y = rng.uniform(30, art.w - 30), rng.uniform(80, 180)
        rx = rng.uniform(8, 16)
        art.add(ellipse(x, y, rx, rx * 0.6, fill=SOIL_LIGHT if y < 130 else SOIL,
                        stroke=SOIL_DARK, stroke_width=2.5))


@sprite("finish_line")
def finish_line(art):
    left, right, top, bottom = 22, art.w - 22, 26, 74
    rows, cols = 2, 40
    cell_w, cell_h = (right - left) / cols, (bottom - top) / rows
    checks = [rect(left + c * cell_w, top + r * cell_h, cell_w, cell_h, fill=INK)
              for r in range(rows) for c in range(cols) if (r + c) % 2 == 0]
    art.add(
        rect(left, top, right - left, bottom - top, fill=WHITE),
        checks,
        rect(left, top, right - left, bottom - top, fill="none", stroke=INK,
             stroke_width=OUTLINE),
        rect(left, top - 8, right - left, 8, fill=RED, stroke=INK, stroke_width=2.5),
        rect(left, bottom, right - left, 8, fill=RED, stroke=INK, stroke_width=2.5),
    )
    for x in (14, art.w - 14):
        art.add(rect(x - 6, 12, 12, 86, 4, **ink(STEEL)), circle(x, 10, 8, **ink(GOLD)))


# Clouds and haze --------------------------------------------------------------------------


def cloud_d(cx, cy, w):
    """A cartoon cloud about w wide: puffs on a long flat-bottomed base, as one union."""
    h = w * 0.22
    d = ellipse_d(cx, cy, w * 0.5, h)
    for dx, r in ((-0.26, 0.17), (-0.04, 0.25), (0.22, 0.19)):
        d += circle_d(cx + dx * w, cy - h * 0.4, r * w)
    return d


def cloud(cx, cy, w, opacity):
    return [
        path(cloud_d(cx, cy, w), fill=CLOUD, fill_opacity=opacity),
        path(ellipse_d(cx, cy + w * 0.1, w * 0.42, w * 0.1), fill=CLOUD_SHADE,
             fill_opacity=opacity * 0.6),
    ]


def scatter(seed, art, count, width_range, opacity, margin):
    """Clouds placed down the layer without touching each other or its edges, so the layer's
    wrap never cuts one."""
    rng = random.Random(seed)
    placed = []
    band = (art.h - 2 * margin) / count
    for i in range(count):
        w = rng.uniform(*width_range)
        cy = margin + band * (i + rng.uniform(0.3, 0.7))
        cx = rng.uniform(w * 0.45, art.w - w * 0.45)
        if placed and abs(placed[-1][0] - cx) < w * 0.4:
            cx = art.w - cx
        placed.append((cx, cy))
        art.add(cloud(cx, cy, w, opacity))


@sprite("clouds_far_a", "clouds_far_b", "clouds_far_c")
def clouds_far(art, sprite_id):
    scatter({"a": 21, "b": 34, "c": 55}[sprite_id[-1]], art, 6, (220, 340), 0.4, 160)


@sprite("clouds_near_a", "clouds_near_b")
def clouds_near(art, sprite_id):
    scatter({"a": 8, "b": 13}[sprite_id[-1]], art, 3, (380, 520), 0.45, 220)


# How much of the haze shows, baked into the art: a tint's alpha would make SDL's software
# renderer take its slow, modulating blend for a full-screen layer.
HAZE_OPACITY = 64 / 255
EDGE_OPACITY = 48 / 255


def haze(art, bands, strength=HAZE_OPACITY, stretch=1.0):
    """Soft horizontal bands that fade to nothing before every edge of the sprite: elliptical
    glows, smooth where flat steps would show rings on the sky."""
    rx = art.w / 2
    for cy, h, opacity in bands:
        cy, h, opacity = cy * stretch, h * stretch, opacity * strength
        fill = art.radial([(0, WHITE, opacity), (0.5, WHITE, opacity * 0.55), (1, WHITE, 0)],
                          rx, cy, rx, scale_y=h / rx)
        art.add(ellipse(rx, cy, rx, h, fill=fill))


@sprite("haze_far")
def haze_far(art):
    haze(art, [(420, 170, 0.9), (1080, 230, 1.0), (1680, 150, 0.8)])


NEAR_BANDS = [(380, 200, 1.0), (1180, 240, 0.9)]


@sprite("haze_near")
def haze_near(art):
    haze(art, NEAR_BANDS)


@sprite("haze_edge")
def haze_edge(art):
    """The near haze squeezed into the strips down the camera's sides, fainter."""
    haze(art, NEAR_BANDS, EDGE_OPACITY, stretch=1.1)
