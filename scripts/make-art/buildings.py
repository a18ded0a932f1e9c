"""The building screen: each location's site, every look of every element (one drawing per
upgrade level, growing from a foundation to a finished, flagged building), the level marks of
the upgrade panel, its buttons, the lock, and the building and completion effects.

LOCATIONS is the one list of the locations and their elements: sprites.json and ui.json's
building tab name the same ids (bld_<site>_<element>_<level>)."""

import math

from palette import *  # noqa: F401,F403
import pickups
import ui
from registry import sprite
from svg import circle, ellipse, group, ink, line_style, path, poly, rect, sparkle_d, \
    star_points

# Location, its site's id, and its elements: (name, kind of drawing, levels, wall, roof).
LOCATIONS = [
    ("Farm", "farm", [
        ("Barn", "house", 4, RED, STONE_LIGHT),
        ("Silo", "tower", 3, STEEL, STEEL_DARK),
        ("Windmill", "mill", 4, "#f3e2c0", SOIL_DARK),
        ("Orchard", "tree", 3, SOIL_DARK, GREEN),
    ]),
    ("Seaside", "sea", [
        ("Lighthouse", "tower", 5, WHITE, RED),
        ("Hut", "house", 3, SOIL_LIGHT, "#e0b25a"),
        ("Boat", "boat", 4, BLUE, WHITE),
        ("Palm", "tree", 3, SOIL, GREEN_DARK),
    ]),
    ("Town", "town", [
        ("House", "house", 4, ORANGE_LIGHT, RED_DARK),
        ("Shop", "house", 4, BLUE_LIGHT, BLUE_DARK),
        ("Clock", "tower", 5, STONE_LIGHT, PURPLE),
        ("Fountain", "dome", 3, STONE, ICE_DARK),
        ("Park", "tree", 3, SOIL_DARK, GREEN_LIGHT),
    ]),
    ("Castle", "castle", [
        ("Keep", "house", 5, STONE, PURPLE_DARK),
        ("Tower", "tower", 5, STONE_LIGHT, RED_DARK),
        ("Gate", "dome", 4, STONE_DARK, GOLD_DARK),
    ]),
    ("Moon base", "moon", [
        ("Dome", "dome", 4, STEEL_LIGHT, ICE),
        ("Rocket", "tower", 5, WHITE, RED),
        ("Antenna", "mill", 4, STEEL, STEEL_DARK),
        ("Lab", "house", 5, STEEL_LIGHT, TEAL),
    ]),
]


def element_id(site, name, level):
    return f"bld_{site}_{name.lower()}_{level}"


def stage(level, levels):
    """Every element grows through the same five stages (foundation, walls, roof, details,
    gold flag); one with fewer levels skips early ones, so its last level is always finished."""
    return min(5, math.ceil(level * 5 / levels))


# Element looks ----------------------------------------------------------------------------


def scaffold(x, y, w, h):
    poles = "".join(f"M{x + i * w / 3},{y}V{y + h}" for i in range(4))
    bars = "".join(f"M{x},{y + j * h / 3}H{x + w}" for j in range(1, 3))
    return [path(poles + bars, **line_style(INK, 6)),
            path(poles + bars, **line_style("#d7a66a", 3.5))]


def flag(x, y):
    return [path(f"M{x},{y}V{y - 30}", **line_style(INK, 4)),
            path(f"M{x},{y - 30}L{x + 22},{y - 23}L{x},{y - 16}Z", **ink(GOLD, 3)),
            path(sparkle_d(x + 26, y - 38, 7), fill=WHITE, stroke=GOLD_DARK, stroke_width=1.5)]


def windows(x, y, w, h, rows, cols, fill=BLUE_LIGHT):
    cw, ch = w / cols, h / rows
    return [rect(x + c * cw + cw * 0.25, y + r * ch + ch * 0.22, cw * 0.5, ch * 0.5, 3,
                 **ink(fill, 2.5)) for r in range(rows) for c in range(cols)]


def ground_shadow(art):
    art.add(ellipse(art.w / 2, art.h - 8, art.w * 0.42, 6, fill=INK, opacity=0.25))


def house(art, s, wall, roof, tall=False):
    w, h = art.w, art.h
    bw, bh = w * 0.72, h * (0.5 if tall else 0.4)
    x, base = (w - bw) / 2, h - 10
    top = base - bh
    ground_shadow(art)
    art.add(rect(x - 6, base - 8, bw + 12, 10, 3, **ink(STONE_DARK)))
    if s == 1:
        art.add(scaffold(x, top, bw, bh - 8))
        return
    wall_top = top + bh / 2 if s == 2 else top
    art.add(rect(x, wall_top, bw, base - 8 - wall_top, 4, **ink(wall)))
    if s == 2:
        art.add(scaffold(x, top, bw, bh / 2))
        return
    peak = top - h * 0.2
    art.add(path(f"M{x - 10},{top + 4}L{w / 2},{peak}L{x + bw + 10},{top + 4}Z", **ink(roof)))
    if s >= 4:
        art.add(rect(w / 2 - 11, base - 34, 22, 26, 4, **ink(SOIL_DARK, 2.5)),
                windows(x + 4, top + 8, bw - 8, bh * 0.45, 1, 2),
                rect(x + bw * 0.72, peak + 14, 12, 20, 2, **ink(STONE_DARK, 2.5)))
    if s >= 5:
        art.add(flag(w / 2, peak))


def tower(art, s, wall, roof):
    w, h = art.w, art.h
    bw = w * 0.42
    x, base = (w - bw) / 2, h - 10
    top = h * 0.45  # leaves room above the roof for the finished tower's flag
    ground_shadow(art)
    art.add(rect(x - 8, base - 8, bw + 16, 10, 3, **ink(STONE_DARK)))
    if s == 1:
        art.add(scaffold(x, top + 30, bw, base - top - 38))
        return
    wall_top = (top + base) / 2 if s == 2 else top
    art.add(path(f"M{x + 3},{wall_top}H{x + bw - 3}L{x + bw + 3},{base - 8}H{x - 3}Z",
                 **ink(wall)))
    if s == 2:
        art.add(scaffold(x, top, bw, wall_top - top))
        return
    art.add(path(f"M{x - 8},{top + 2}L{w / 2},{top - h * 0.2}L{x + bw + 8},{top + 2}Z",
                 **ink(roof)))
    if s >= 4:
        art.add(path("".join(f"M{x + 1},{y}H{x + bw - 1}"
                             for y in (top + (base - top) * 0.35, top + (base - top) * 0.65)),
                     **line_style(roof, 5)),
                windows(x + 4, top + 6, bw - 8, (base - top) * 0.8, 3, 1, GOLD_LIGHT))
    if s >= 5:
        art.add(flag(w / 2, top - h * 0.2))


def dome(art, s, wall, roof):
    w, h = art.w, art.h
    r = w * 0.36
    cx, base = w / 2, h - 18
    ground_shadow(art)
    art.add(rect(cx - r - 8, base, 2 * r + 16, 10, 3, **ink(STONE_DARK)))
    if s == 1:
        art.add(scaffold(cx - r, base - r, 2 * r, r))
        return
    art.add(rect(cx - r, base - 26, 2 * r, 26, 3, **ink(wall)))
    if s == 2:
        art.add(scaffold(cx - r, base - r - 20, 2 * r, r - 6))
        return
    art.add(path(f"M{cx - r},{base - 26}A{r},{r} 0 0,1 {cx + r},{base - 26}Z", **ink(roof)),
            path(f"M{cx - r * 0.55},{base - 40}A{r * 0.6},{r * 0.6} 0 0,1 {cx},{base - r - 14}",
                 **line_style(WHITE, 4, opacity=0.6)))
    if s >= 4:
        art.add(rect(cx - 12, base - 24, 24, 24, 4, **ink(SOIL_DARK, 2.5)),
                circle(cx - r * 0.6, base - 13, 5, **ink(GOLD_LIGHT, 2)),
                circle(cx + r * 0.6, base - 13, 5, **ink(GOLD_LIGHT, 2)))
    if s >= 5:
        art.add(flag(cx, base - r - 26))


def mill(art, s, wall, roof):
    house(art, min(s, 3), wall, roof, tall=True)
    if s < 4:
        return
    hub_x, hub_y = art.w / 2, art.h * 0.42
    blades = "".join(
        f"M{hub_x},{hub_y}L{hub_x + 42 * math.cos(a)},{hub_y + 42 * math.sin(a)}"
        for a in (math.pi / 4 + i * math.pi / 2 for i in range(4)))
    # The finished mill's sails are gilded: a flag would not clear them.
    sails = GOLD if s >= 5 else roof
    art.add(path(blades, **line_style(INK, 12)), path(blades, **line_style(sails, 7)),
            circle(hub_x, hub_y, 7, **ink(GOLD, 2.5)))


def tree(art, s, trunk, leaves):
    w, h = art.w, art.h
    cx, base = w / 2, h - 10
    ground_shadow(art)
    size = [0, 0.35, 0.55, 0.75, 0.9, 1][s]
    trunk_h = 40 * size + 10
    art.add(rect(cx - 6 * size - 3, base - trunk_h, 12 * size + 6, trunk_h, 3, **ink(trunk)))
    r = 34 * size
    crown = base - trunk_h - r * 0.6
    art.add(circle(cx - r * 0.6, crown + r * 0.2, r * 0.7, **ink(leaves)),
            circle(cx + r * 0.6, crown + r * 0.2, r * 0.7, **ink(leaves)),
            circle(cx, crown - r * 0.3, r * 0.8, **ink(leaves)))
    if s >= 4:
        art.add([circle(cx + dx * r, crown + dy * r, 5, **ink(RED, 2))
                 for dx, dy in ((-0.6, 0.1), (0.5, 0.3), (0.1, -0.5))])
    if s >= 5:
        art.add(poly(star_points(cx, crown - r * 1.2, 12, 5), **ink(GOLD, 2.5)))


def boat(art, s, hull, sail):
    w, h = art.w, art.h
    base = h - 14
    art.add(path(f"M6,{base - 4}Q{w / 2},{base + 8} {w - 6},{base - 4}", **line_style(BLUE_DARK, 4)))
    if s == 1:
        art.add(scaffold(w * 0.2, base - 40, w * 0.6, 30))
        return
    art.add(path(f"M{w * 0.1},{base - 30}H{w * 0.9}L{w * 0.75},{base}H{w * 0.25}Z", **ink(hull)))
    if s == 2:
        return
    art.add(path(f"M{w / 2},{base - 30}V{h * 0.12}", **line_style(INK, 5)),
            path(f"M{w / 2 + 4},{h * 0.14}L{w * 0.85},{base - 38}H{w / 2 + 4}Z", **ink(sail)))
    if s >= 4:
        art.add(path(f"M{w / 2 - 4},{h * 0.22}L{w * 0.2},{base - 38}H{w / 2 - 4}Z", **ink(sail)),
                [circle(w * x, base - 17, 4, **ink(GOLD_LIGHT, 2)) for x in (0.3, 0.5, 0.7)])
    if s >= 5:
        art.add(flag(w / 2, h * 0.12 + 4))


KINDS = {"house": house, "tower": tower, "dome": dome, "mill": mill, "tree": tree, "boat": boat}


def register_elements():
    for _, site, elements in LOCATIONS:
        for name, kind, levels, wall, roof in elements:
            for level in range(1, levels + 1):
                draw = KINDS[kind]
                s = stage(level, levels)
                sprite(element_id(site, name, level))(
                    lambda art, d=draw, s=s, a=wall, b=roof: d(art, s, a, b))


register_elements()


# Sites ------------------------------------------------------------------------------------

SITES = {
    "farm": (["#8fd3ff", "#d8f1ff"], [GRASS_LIGHT, GRASS, GRASS_DARK]),
    "sea": (["#6cc7ff", "#c9ecff"], ["#f6dd9a", "#e8c36f", "#c99a4a"]),
    "town": (["#a6c8ff", "#e6efff"], [STONE_LIGHT, STONE, STONE_DARK]),
    "castle": (["#ffb08a", "#ffe2b8"], ["#9fbf6a", "#6f9a4c", "#4b7436"]),
    "moon": (["#0e1638", "#34407a"], ["#b9bccb", "#8f93a8", "#676b82"]),
}


def site(art, site_id):
    w, h = art.w, art.h
    sky, ground = SITES[site_id]
    horizon = h * 0.62
    art.add(rect(3, 3, w - 6, h - 6, 22, fill=art.linear([(0, sky[0]), (1, sky[1])], 0, 0, 0,
                                                          horizon)))
    art.add(path(f"M3,{horizon}Q{w * 0.3},{horizon - 26} {w * 0.55},{horizon - 6}"
                 f"T{w - 3},{horizon - 10}V{h - 25}Q{w - 3},{h - 3} {w - 25},{h - 3}H25"
                 f"Q3,{h - 3} 3,{h - 25}Z", fill=ground[1]))
    art.add(path(f"M3,{horizon + 18}Q{w * 0.5},{horizon + 4} {w - 3},{horizon + 20}",
                 **line_style(ground[0], 5, opacity=0.8)))
    if site_id == "sea":
        art.add(rect(3, horizon - 24, w * 0.35, 22, 0, fill=BLUE, opacity=0.8))
    if site_id == "moon":
        art.add([circle(x, y, r, fill=ground[2], opacity=0.7)
                 for x, y, r in ((60, h - 40, 12), (w - 90, h - 30, 16), (w * 0.55, h - 22, 8))])
        art.add([circle(x, y, 2, fill=WHITE, opacity=0.8)
                 for x, y in ((40, 30), (120, 60), (300, 24), (420, 70), (500, 36))])
        art.add(circle(w - 70, 50, 22, fill="#5b9cf2", stroke=WHITE, stroke_width=2.5))
    else:
        art.add(circle(w - 60, 48, 20, fill=GOLD_LIGHT, opacity=0.9))
    art.add(rect(3, 3, w - 6, h - 6, 22, fill="none", stroke=INK, stroke_width=5))


for _, site_id, _ in LOCATIONS:
    sprite(f"bld_site_{site_id}")(lambda art, i=site_id: site(art, i))


# Panel, controls, effects -----------------------------------------------------------------


@sprite("ui_build_mark")
def ui_build_mark(art):
    # A level still to buy: an empty socket.
    c = art.w / 2
    art.add(circle(c, c, c - 4, fill=UI_PANEL, stroke=UI_PANEL_EDGE, stroke_width=3))


@sprite("ui_build_mark_done")
def ui_build_mark_done(art):
    c = art.w / 2
    art.add(poly(star_points(c, c + 1, c - 3, (c - 3) * 0.48), **ink(GOLD, 2.5)))


@sprite("ui_build_row")
def ui_build_row(art):
    art.add(rect(3, 3, art.w - 6, art.h - 6, 16, fill=UI_PANEL, fill_opacity=0.92,
                 stroke=UI_PANEL_EDGE, stroke_width=2.5))


def hammer(cx, cy, s):
    return [path(f"M{cx - s * 0.9},{cy + s}L{cx + s * 0.3},{cy - s * 0.2}"),
            rect(cx - s * 0.1, cy - s * 1.1, s * 1.3, s * 0.7, s * 0.15,
                 transform=f"rotate(45 {cx + s * 0.55} {cy - s * 0.75})")]


@sprite("ui_button_build")
def ui_button_build(art):
    ui.labelled_button(art, UI_PLAY, UI_PLAY_DARK, UI_PLAY_LIGHT, hammer)


@sprite("ui_button_upgrade")
def ui_button_upgrade(art):
    # The price is its label: a coin at the left end says it is paid for.
    cy = ui.button_base(art, UI_VIDEO, UI_VIDEO_DARK, UI_VIDEO_LIGHT)
    art.add(circle(art.h * 0.45, cy, art.h * 0.24, **ink(GOLD, 2.5)),
            circle(art.h * 0.45, cy, art.h * 0.13, fill="none", stroke=GOLD_DARK,
                   stroke_width=2))


def arrow(art, pointing):
    cy = ui.button_base(art, UI_RESUME, UI_RESUME_DARK, UI_RESUME_LIGHT, round_=True)
    cx, s = art.w / 2, art.w * 0.2
    d = (f"M{cx - s * 0.5},{cy - s}L{cx + s * 0.7},{cy}L{cx - s * 0.5},{cy + s}Z"
         if pointing > 0 else
         f"M{cx + s * 0.5},{cy - s}L{cx - s * 0.7},{cy}L{cx + s * 0.5},{cy + s}Z")
    art.add(ui.pictogram([path(d)], UI_RESUME_DARK))


@sprite("ui_button_next")
def ui_button_next(art):
    arrow(art, 1)


@sprite("ui_button_back")
def ui_button_back(art):
    arrow(art, -1)


@sprite("ui_build_lock")
def ui_build_lock(art):
    w, h = art.w, art.h
    art.add(rect(3, 3, w - 6, h - 6, h * 0.3, fill=STONE_DARK, stroke=INK, stroke_width=OUTLINE))
    cx, cy = h * 0.5, h / 2 + 4
    art.add(path(f"M{cx - 9},{cy - 4}V{cy - 12}A9,9 0 0,1 {cx + 9},{cy - 12}V{cy - 4}",
                 **line_style(INK, 8)),
            path(f"M{cx - 9},{cy - 4}V{cy - 12}A9,9 0 0,1 {cx + 9},{cy - 12}V{cy - 4}",
                 **line_style(STEEL, 4)),
            rect(cx - 14, cy - 6, 28, 22, 5, **ink(GOLD, 3)),
            circle(cx, cy + 4, 3.5, fill=INK))


@sprite("bld_effect_build")
def bld_effect_build(art):
    # Dust thrown up round the element's foot, with the sparks of the work.
    w, h = art.w, art.h
    puffs = [(0.2, 0.8, 0.16), (0.4, 0.72, 0.2), (0.62, 0.74, 0.19), (0.82, 0.82, 0.14),
             (0.5, 0.86, 0.18)]
    art.add([circle(w * x, h * y, w * r, fill=CLOUD_SHADE, stroke=STONE, stroke_width=2.5,
                    opacity=0.9) for x, y, r in puffs])
    art.add([path(sparkle_d(w * x, h * y, w * 0.07), fill=WHITE, stroke=GOLD_DARK,
                  stroke_width=1.5) for x, y in ((0.18, 0.3), (0.8, 0.24), (0.52, 0.12))])


@sprite("bld_effect_complete")
def bld_effect_complete(art):
    # The banner over a finished location; ui.json writes its word on the ribbon.
    w, h = art.w, art.h
    ribbon = (f"M{h * 0.5},{h * 0.25}H{w - h * 0.5}L{w - h * 0.3},{h * 0.5}"
              f"L{w - h * 0.5},{h * 0.75}H{h * 0.5}L{h * 0.3},{h * 0.5}Z")
    art.add(path(ribbon, **ink(RED, 4)),
            path(f"M{h * 0.6},{h * 0.33}H{w - h * 0.6}", **line_style(RED_LIGHT, 3)))
    art.add([poly(star_points(x, y, r, r * 0.45), **ink(GOLD, 2.5))
             for x, y, r in ((h * 0.28, h * 0.22, 14), (w - h * 0.28, h * 0.22, 14))])
    art.add(pickups.glint(w - h * 0.7, h * 0.3, 6))


@sprite("bld_plot")
def bld_plot(art):
    # Where an element not yet built will stand: a pegged-out plot on the ground.
    w, h = art.w, art.h
    art.add(ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 4, fill=SOIL_LIGHT, fill_opacity=0.55,
                    stroke=SOIL_DARK, stroke_width=2.5, stroke_dasharray="7 5"),
            [path(f"M{x},{h / 2 - 8}V{h / 2 + 4}", **line_style(SOIL_DARK, 3))
             for x in (12, w - 12)])
