"""Pickups and hazards of a level: bold, saturated, outlined, with a pale halo so each one
reads at a glance on the day, dusk and night skies alike."""

from palette import *  # noqa: F401,F403 (the palette is the point of this module)
from registry import sprite
from svg import (arc_d, circle, circle_d, ellipse, ellipse_d, group, ink, line_style, path, poly,
                 polyline, rect, sparkle_d, star_points)


def shine_arc(cx, cy, r, start, end, width=4, opacity=0.85):
    return path(arc_d(cx, cy, r, start, end), **line_style(SHINE, width, opacity=opacity))


def glint(cx, cy, r, fill=WHITE, edge=GOLD_DARK):
    return path(sparkle_d(cx, cy, r), fill=fill, stroke=edge, stroke_width=1.5,
                stroke_linejoin="round")


@sprite("coin")
def coin(art):
    c = art.w / 2
    face = art.radial([(0, GOLD_LIGHT), (0.7, GOLD)], c - 8, c - 8, 30)
    art.sticker(circle(c, c, 35, **ink(GOLD_DARK)))
    art.add(
        circle(c, c, 26, fill=face, stroke=GOLD_DEEP, stroke_width=2.5),
        poly(star_points(c, c + 1, 14, 6), fill=GOLD_DARK, stroke=GOLD_DEEP, stroke_width=1.5,
             stroke_linejoin="round"),
        shine_arc(c, c, 30.5, 195, 250),
        circle(c - 16, c - 16, 2.6, fill=SHINE, opacity=0.9),
    )


@sprite("dollar")
def dollar(art):
    note = "M6,12Q28,4 50,11T94,10V48Q72,56 50,49T6,50Z"
    art.sticker(path(note, **ink(GREEN)))
    art.add(
        path("M14,18Q31,12 50,17T86,16V42Q69,48 50,43T14,44Z", fill="none",
             stroke=GREEN_DARK, stroke_width=2),
        ellipse(50, 30, 13, 12.5, fill=GREEN_LIGHT, stroke=GREEN_DARK, stroke_width=2),
        path("M55.5,24.5C54,21 45.5,21 45,25.5C44.5,30 55.5,29.5 55,34.5C54.5,39 46,39.5 44,35.5",
             **line_style(GREEN_DARK, 3.2)),
        path("M50,18.5V41.5", **line_style(GREEN_DARK, 2.6)),
        circle(22, 29, 3.5, fill=GREEN_DARK),
        circle(78, 29, 3.5, fill=GREEN_DARK),
        path("M12,14Q22,10 30,11", **line_style(SHINE, 2.5, opacity=0.8)),
    )


@sprite("golden_coin")
def golden_coin(art):
    c = art.w / 2
    teeth = star_points(c, c, 44, 40.5, count=20, turn=0)
    face = art.radial([(0, WHITE), (0.35, GOLD_LIGHT), (1, GOLD)], c - 10, c - 12, 34)
    art.sticker(poly(teeth, **ink(GOLD_DARK)))
    art.add(
        circle(c, c, 36, fill=GOLD, stroke=GOLD_DEEP, stroke_width=2.5),
        circle(c, c, 28, fill=face, stroke=GOLD_DEEP, stroke_width=2.5),
        # A crown: the coin that is worth more than coins.
        path("M34,58L31,38L41,47L50,34L59,47L69,38L66,58Z", fill=GOLD_DARK, stroke=GOLD_DEEP,
             stroke_width=2, stroke_linejoin="round"),
        rect(34, 58, 32, 6, 2, fill=GOLD_DEEP),
        circle(50, 51, 3, fill=RED),
        shine_arc(c, c, 32, 200, 245, width=3.5),
        glint(82, 20, 11),
        glint(18, 80, 7),
    )


@sprite("spring")
def spring(art):
    coil = [(28, 24), (72, 31), (28, 38), (72, 45), (28, 52), (72, 59)]
    spring_coil = polyline([(50, 22)] + coil + [(50, 62)], **line_style(INK, 11))
    base = rect(20, 60, 60, 13, 5, **ink(STEEL_DARK))
    art.halo(base, spring_coil, rect(12, 9, 76, 15, 7.5, **ink(RED)))
    art.add(
        base,
        spring_coil,
        polyline([(50, 22)] + coil + [(50, 62)], **line_style(STEEL, 5.5)),
        polyline([(50, 22)] + coil + [(50, 62)], **line_style(STEEL_LIGHT, 2, opacity=0.9)),
        rect(12, 9, 76, 15, 7.5, **ink(RED)),
        path("M20,14H48", **line_style(RED_LIGHT, 3)),
        path("M26,64H44", **line_style(STEEL_LIGHT, 2.5)),
    )


def canopy_d(left, right, top, bottom, scallops):
    """A parachute dome over a scalloped hem."""
    mid = (left + right) / 2
    d = (f"M{left},{bottom}C{left},{top + (bottom - top) * 0.25} {mid - (right - left) * 0.28},{top}"
         f" {mid},{top}C{mid + (right - left) * 0.28},{top} {right},{top + (bottom - top) * 0.25}"
         f" {right},{bottom}")
    step = (right - left) / scallops
    for i in range(scallops):
        x0 = right - i * step
        d += f"Q{x0 - step / 2:.1f},{bottom - step * 0.35:.1f} {x0 - step:.1f},{bottom}"
    return d + "Z"


def canopy(art, left, right, top, bottom, scallops, colors):
    """A striped dome: gores alternate colours, fanning from the crown."""
    shape = canopy_d(left, right, top, bottom, scallops)
    clip = art.clip(path(shape))
    mid = (left + right) / 2
    step = (right - left) / scallops
    gores = []
    for i in range(scallops):
        if i % 2:
            x0, x1 = left + i * step, left + (i + 1) * step
            gores.append(poly([(mid, top - 20), (x0, bottom + 4), (x1, bottom + 4)],
                              fill=colors[1]))
    return shape, [path(shape, fill=colors[0]), group(gores, clip_path=clip),
                   path(shape, fill="none", stroke=INK, stroke_width=OUTLINE,
                        stroke_linejoin="round")]


@sprite("parachute")
def parachute(art):
    shape, dome = canopy(art, 10, 90, 8, 50, 4, (ORANGE, WHITE))
    strings = [path(f"M{x},50L{tx},74", **line_style(INK, 2))
               for x, tx in ((10, 40), (30, 44), (70, 56), (90, 60))]
    art.halo(path(shape, **ink(ORANGE)), rect(38, 72, 24, 20, 3, **ink("#c98a4b")), *strings)
    art.add(strings, dome)
    art.add(
        rect(38, 72, 24, 20, 3, **ink("#c98a4b")),
        path("M38,82H62M50,72V92", **line_style("#8a5a2e", 2.5)),
        path("M22,24Q30,15 42,13", **line_style(SHINE, 3.5, opacity=0.8)),
    )


def rocket_body(art, cx, top, width, height, flame=True):
    """A rocket pointing up, its nose at `top`; shared by the pickup and the hero's hand."""
    half = width / 2
    base = top + height
    body = (f"M{cx},{top}C{cx + half * 1.05},{top + height * 0.2} {cx + half},{top + height * 0.45}"
            f" {cx + half * 0.82},{base}H{cx - half * 0.82}C{cx - half},{top + height * 0.45}"
            f" {cx - half * 1.05},{top + height * 0.2} {cx},{top}Z")
    nose_clip = art.clip(rect(cx - width, top - 2, width * 2, height * 0.3))
    fins = [
        path(f"M{cx - half * 0.85},{base - height * 0.32}L{cx - half * 1.6},{base + height * 0.06}"
             f"L{cx - half * 0.8},{base}Z", **ink(RED)),
        path(f"M{cx + half * 0.85},{base - height * 0.32}L{cx + half * 1.6},{base + height * 0.06}"
             f"L{cx + half * 0.8},{base}Z", **ink(RED)),
    ]
    parts = []
    if flame:
        fl = height * 0.32
        parts.append(path(f"M{cx - half * 0.55},{base}Q{cx - half * 0.5},{base + fl * 0.6} {cx},{base + fl}"
                          f"Q{cx + half * 0.5},{base + fl * 0.6} {cx + half * 0.55},{base}Z",
                          fill=FLAME, stroke=FLAME_EDGE, stroke_width=2, stroke_linejoin="round"))
        parts.append(path(f"M{cx - half * 0.25},{base}Q{cx},{base + fl * 0.75} {cx + half * 0.25},{base}Z",
                          fill=FLAME_CORE))
    parts += fins
    parts += [
        path(body, **ink(WHITE)),
        group([path(body, fill=RED)], clip_path=nose_clip),
        path(body, fill="none", stroke=INK, stroke_width=OUTLINE, stroke_linejoin="round"),
        circle(cx, top + height * 0.45, width * 0.2, fill=BLUE_LIGHT, stroke=INK, stroke_width=3),
        circle(cx - width * 0.06, top + height * 0.43, width * 0.06, fill=WHITE),
        rect(cx - half * 0.5, base - 2, half, 6, 1.5, **ink(STEEL_DARK, 2.5)),
        path(f"M{cx - half * 0.55},{top + height * 0.3}Q{cx - half * 0.65},{top + height * 0.6}"
             f" {cx - half * 0.5},{top + height * 0.8}", **line_style(STEEL, 2.5)),
    ]
    return body, fins, parts


@sprite("rocket")
def rocket(art):
    body, fins, parts = rocket_body(art, 30, 5, 30, 80)
    art.halo(path(body, **ink(WHITE)), *fins, path("M22,85Q30,112 38,85Z", **ink(FLAME)))
    art.add(parts)


@sprite("magnet")
def magnet(art):
    u = "M13,16H37V52A13,13 0 0,0 63,52V16H87V52A37,37 0 0,1 13,52Z"
    art.sticker(path(u, **ink(RED)))
    art.add(
        path("M21,24V52A29,29 0 0,0 34,76", **line_style(RED_LIGHT, 4, opacity=0.9)),
        rect(13, 12, 24, 17, 3, **ink(STEEL)),
        rect(63, 12, 24, 17, 3, **ink(STEEL)),
        path("M18,17H30M68,17H80", **line_style(WHITE, 2.5)),
    )


@sprite("extinguisher")
def extinguisher(art):
    hose = "M37,22C52,20 55,34 53,52"
    art.halo(
        path(hose, **line_style(INK, 8)),
        rect(12, 32, 34, 84, 13, **ink(RED)),
        rect(21, 17, 16, 17, 3, **ink(STEEL_DARK)),
        path("M17,16L44,9L45,14L20,21Z", **ink(BOMB)),
    )
    art.add(
        path(hose, **line_style(INK, 8)),
        path(hose, **line_style(BOMB, 4.5)),
        path("M49,50L57,50L59,62L47,62Z", **ink(BOMB, 3)),
        rect(12, 32, 34, 84, 13, **ink(RED)),
        rect(21, 17, 16, 17, 3, **ink(STEEL_DARK)),
        path("M17,16L44,9L45,14L20,21Z", **ink(BOMB)),
        rect(16, 58, 26, 28, 4, fill=WHITE, stroke=RED_DARK, stroke_width=2),
        snowflake(29, 72, 9, BLUE_DARK),
        path("M19,42V104", **line_style(RED_LIGHT, 3.5, opacity=0.9)),
    )


def snowflake(cx, cy, r, color, width=2.2):
    d = ""
    for dx, dy in ((0, 1), (0.866, 0.5), (0.866, -0.5)):
        d += f"M{cx - dx * r:.1f},{cy - dy * r:.1f}L{cx + dx * r:.1f},{cy + dy * r:.1f}"
    return path(d, **line_style(color, width))


@sprite("rock")
def rock(art):
    outline = [(22, 44), (40, 18), (70, 12), (96, 26), (108, 56), (100, 90), (72, 106),
               (36, 104), (14, 82)]
    clip = art.clip(poly(outline))
    art.sticker(poly(outline, **ink(STONE)))
    art.add(
        group([
            poly([(22, 44), (40, 18), (70, 12), (60, 44), (30, 62), (14, 82)], fill=STONE_LIGHT),
            poly([(60, 44), (108, 56), (100, 90), (72, 106), (64, 70)], fill=STONE_DARK),
        ], clip_path=clip),
        poly(outline, fill="none", stroke=INK, stroke_width=OUTLINE, stroke_linejoin="round"),
        path("M60,44L64,70L52,84M64,70L86,74", **line_style(INK, 2.5, opacity=0.7)),
        path("M30,40Q40,26 56,22", **line_style(SHINE, 3.5, opacity=0.7)),
        circle(40, 82, 4, fill=STONE_DARK, opacity=0.6),
        circle(84, 40, 3, fill=STONE_LIGHT),
    )


def bomb_shapes(body, shine_opacity=0.55, cap=STEEL_DARK):
    return [
        rect(41, 9, 18, 13, 3, **ink(cap)),
        circle(50, 57, 38, **ink(body)),
        ellipse(35, 42, 10, 6.5, fill=WHITE, opacity=shine_opacity,
                transform="rotate(-35 35 42)"),
        circle(27, 55, 3, fill=WHITE, opacity=shine_opacity),
    ]


@sprite("bomb")
def bomb(art):
    # Three pixels up, so that the rim below stays inside the drawing.
    art.place(bomb_at_rest, art.w, art.h, 0, -3, 1)


def bomb_at_rest(art):
    shapes = bomb_shapes(BOMB)
    # A warm warning rim instead of the pale one: on the night sky the pale rim alone left the
    # bomb a dark blot on dark blue, easy to miss until it was too late; the glow's colour
    # reads as danger on every sky.
    art.add(circle(50, 57, 41, fill="none", stroke=BOMB_GLOW, stroke_width=7, opacity=0.9))
    art.sticker(*shapes[:2], halo=BOMB_GLOW)
    art.add(shapes[2:])
    art.add(path(arc_d(50, 57, 30, 20, 80), **line_style(BOMB_LIGHT, 4.5)))


@sprite("bomb_frozen")
def bomb_frozen(art):
    art.sticker(rect(6, 6, 88, 90, 16, **ink(ICE_LIGHT)))
    art.add(bomb_shapes("#7d97c2", 0.8, cap="#a9bbd6"))
    art.add(
        rect(6, 6, 88, 90, 16, fill=ICE, opacity=0.45),
        rect(6, 6, 88, 90, 16, fill="none", stroke=ICE_DARK, stroke_width=3),
        path("M16,30V18Q16,14 20,14H34", **line_style(WHITE, 4)),
        path("M84,70V82", **line_style(WHITE, 3.5, opacity=0.8)),
        snowflake(76, 24, 8, WHITE, 2.6),
        snowflake(22, 80, 6, WHITE, 2.2),
    )


@sprite("bomb_fuse")
def bomb_fuse(art):
    cord = "M15,49C9,40 21,34 15,24"
    art.add(
        path(cord, **line_style(INK, 7.5)),
        path(cord, **line_style("#d9b27a", 3.5)),
        poly(star_points(15, 13, 10, 4.5, count=7), fill=FLAME, stroke=FLAME_EDGE,
             stroke_width=1.8, stroke_linejoin="round"),
        circle(15, 13, 3.5, fill=FLAME_CORE),
    )


@sprite("storm_cloud")
def storm_cloud(art):
    puffs = (circle_d(52, 44, 26) + circle_d(88, 32, 30) + circle_d(126, 42, 26)
             + ellipse_d(90, 56, 76, 19))
    bolt = "M100,46L72,80H90L80,98L116,60H98L108,46Z"
    # One outline around the union of the puffs: a double-width stroke under the fill.
    art.halo(path(puffs, **ink(STORM)), path(bolt, **ink(GOLD, 3)))
    art.add(
        path(puffs, fill="none", stroke=INK, stroke_width=OUTLINE * 2),
        path(puffs, fill=STORM),
        path(ellipse_d(90, 62, 62, 9), fill=STORM_DARK),
        path("M64,28Q72,16 86,14", **line_style(STORM_LIGHT, 4)),
        path(bolt, **ink(GOLD, 3)),
    )
