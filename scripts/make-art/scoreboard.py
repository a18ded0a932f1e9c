"""The score board between levels: the ladder the hero figure climbs, the gift frame with the
burst that reveals a gift, the gift icons (mystery, none, clothes; the slot machine's is
ui.py's icon_slot) and the guide bubble that points to the building tab. No text is drawn:
the UI lays its labels over these."""

import math

from palette import *  # noqa: F401,F403
import hero
import pickups
from registry import sprite
from svg import circle, group, ink, line_style, path, poly, rect, sparkle_d, star_points

# The rungs of the ladder: ui.json's stack points stand the figure's feet on rungs 1, 3, ...
RUNG_COUNT = 13


@sprite("ui_ladder")
def ui_ladder(art):
    """A wooden ladder from the bottom of the board to the top, with a star at the top."""
    left, right = 14, art.w - 14
    top, bottom = 44, art.h - 8
    step = (bottom - top) / RUNG_COUNT
    rungs = "".join(f"M{left},{top + step * (i + 0.5):.1f}H{right}" for i in range(RUNG_COUNT))
    rails = f"M{left},{top - 10}V{bottom}M{right},{top - 10}V{bottom}"
    art.add(
        path(rungs, **line_style(INK, 10)), path(rungs, **line_style("#d7a66a", 6)),
        path(rails, **line_style(INK, 12)), path(rails, **line_style("#c48a4c", 8)),
        path(f"M{left - 2},{top}V{bottom - 20}", **line_style("#e8c08c", 2.5, opacity=0.8)),
        poly(star_points(art.w / 2, 22, 20, 9), **ink(GOLD, 3)),
        pickups.glint(art.w / 2 + 9, 14, 5),
    )


@sprite("ui_gift_frame")
def ui_gift_frame(art):
    """The frame of the next gift: a warm spotlight behind the icon, a ribbon for the title."""
    glow = art.radial([(0, GOLD_LIGHT, 0.55), (0.55, GOLD, 0.18), (1, GOLD, 0)],
                      art.w / 2, art.h * 0.42, art.h * 0.5)
    art.add(
        rect(4, 4, art.w - 8, art.h - 8, 28, fill="#26305f", fill_opacity=0.9, stroke=INK,
             stroke_width=4),
        rect(12, 12, art.w - 24, art.h - 24, 20, fill="none", stroke=GOLD, stroke_width=3,
             opacity=0.7),
        circle(art.w / 2, art.h * 0.42, art.h * 0.5, fill=glow),
    )


@sprite("ui_gift_burst")
def ui_gift_burst(art):
    """Rays and sparkles that flash out of the gift as it is revealed."""
    cx, cy = art.w / 2, art.h / 2
    glow = art.radial([(0, WHITE, 0.95), (0.35, GOLD_LIGHT, 0.7), (1, GOLD, 0)], cx, cy, cx)
    rays = []
    for i in range(12):
        a = math.radians(i * 30)
        wide = math.radians(7 if i % 2 else 11)
        r = cx * (0.98 if i % 2 == 0 else 0.78)
        rays.append((cx + 18 * math.cos(a - wide * 3), cy + 18 * math.sin(a - wide * 3)))
        rays.append((cx + r * math.cos(a - wide), cy + r * math.sin(a - wide)))
        rays.append((cx + r * math.cos(a + wide), cy + r * math.sin(a + wide)))
    art.add(
        circle(cx, cy, cx, fill=glow),
        poly(rays, fill=GOLD_LIGHT, fill_opacity=0.75),
        path(sparkle_d(cx * 0.42, cy * 0.4, 14) + sparkle_d(cx * 1.62, cy * 0.5, 11) +
             sparkle_d(cx * 1.5, cy * 1.62, 15) + sparkle_d(cx * 0.4, cy * 1.5, 10),
             fill=WHITE),
    )


def present(art, box, lid, ribbon, light):
    """A wrapped box with a bow, filling the icon."""
    w, h = art.w, art.h
    art.add(
        rect(w * 0.14, h * 0.42, w * 0.72, h * 0.48, 8, **ink(box)),
        rect(w * 0.1, h * 0.3, w * 0.8, h * 0.16, 6, **ink(lid)),
        rect(w * 0.44, h * 0.3, w * 0.12, h * 0.6, 0, **ink(ribbon, 3)),
        path(f"M{w * 0.5},{h * 0.3}C{w * 0.3},{h * 0.06} {w * 0.16},{h * 0.24} {w * 0.5},{h * 0.3}"
             f"C{w * 0.84},{h * 0.24} {w * 0.7},{h * 0.06} {w * 0.5},{h * 0.3}Z", **ink(ribbon, 3)),
        path(f"M{w * 0.2},{h * 0.52}V{h * 0.8}", **line_style(light, 4, opacity=0.6)),
    )


@sprite("gift_mystery")
def gift_mystery(art):
    """The gift still hidden: a purple present with a question mark."""
    present(art, PURPLE, PURPLE_LIGHT, GOLD, PURPLE_LIGHT)
    w, h = art.w, art.h
    q = (f"M{w * 0.3},{h * 0.55}Q{w * 0.3},{h * 0.44} {w * 0.37},{h * 0.44}"
         f"Q{w * 0.44},{h * 0.44} {w * 0.44},{h * 0.52}Q{w * 0.44},{h * 0.58} {w * 0.37},{h * 0.62}"
         f"V{h * 0.68}")
    art.add(
        path(q, **line_style(INK, 9)), path(q, **line_style(WHITE, 5)),
        circle(w * 0.37, h * 0.79, 4.5, **ink(WHITE, 2.5)),
        pickups.glint(w * 0.8, h * 0.2, 9),
    )


@sprite("gift_default")
def gift_default(art):
    """No gift this time: an empty, open box."""
    w, h = art.w, art.h
    art.add(
        path(f"M{w * 0.16},{h * 0.5}L{w * 0.5},{h * 0.4}L{w * 0.84},{h * 0.5}L{w * 0.5},"
             f"{h * 0.6}Z", **ink("#6b5a48")),
        path(f"M{w * 0.16},{h * 0.5}V{h * 0.78}L{w * 0.5},{h * 0.9}V{h * 0.6}Z",
             **ink("#c89a62")),
        path(f"M{w * 0.84},{h * 0.5}V{h * 0.78}L{w * 0.5},{h * 0.9}V{h * 0.6}Z",
             **ink("#a97c48")),
        path(f"M{w * 0.16},{h * 0.5}L{w * 0.04},{h * 0.34}L{w * 0.38},{h * 0.26}L{w * 0.5},"
             f"{h * 0.4}Z", **ink("#d9ae78")),
        path(f"M{w * 0.84},{h * 0.5}L{w * 0.96},{h * 0.34}L{w * 0.62},{h * 0.26}L{w * 0.5},"
             f"{h * 0.4}Z", **ink("#d9ae78")),
    )


@sprite("gift_clothes")
def gift_clothes(art):
    """A new outfit: a shirt on a hanger with a sparkle."""
    w = art.w
    art.add(
        path(f"M{w * 0.5},{w * 0.2}Q{w * 0.5},{w * 0.08} {w * 0.6},{w * 0.1}",
             **line_style(STEEL_DARK, 4)),
        path(f"M{w * 0.14},{w * 0.34}L{w * 0.5},{w * 0.2}L{w * 0.86},{w * 0.34}",
             **line_style(STEEL_DARK, 5)),
        group(hero.shirt_shapes(1), transform=f"translate({w * 0.16:.1f} {w * 0.26:.1f}) "
                                              f"scale({w * 0.0085:.3f})"),
        pickups.glint(w * 0.84, w * 0.2, 10),
        path(sparkle_d(w * 0.16, w * 0.78, 8), fill=GOLD_LIGHT, stroke=INK, stroke_width=1.5),
    )


@sprite("ui_guide")
def ui_guide(art):
    """The bubble of the building guide, pointing down to the building tab below its right
    end: dark under its white label, rimmed in gold to catch the eye."""
    w, h = art.w, art.h
    body = h - h * 0.22 - 4
    r = body / 2 - 2
    art.add(
        path(f"M{w * 0.74},{body - 4}L{w * 0.82},{h - 3}L{w * 0.88},{body - 4}Z", **ink(GOLD, 3)),
        rect(3, 3, w - 6, body - 3, r, fill=UI_PANEL, fill_opacity=0.96, stroke=GOLD,
             stroke_width=4),
        rect(1.5, 1.5, w - 3, body, r + 1.5, fill="none", stroke=INK, stroke_width=2),
        path(f"M{r + 6},10H{w - r - 6}", **line_style(WHITE, 3, opacity=0.2)),
    )
