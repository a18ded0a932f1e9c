"""The hero: a round-headed kid with floating gloves and shoes, assembled by the rig in
assets/data/game.json. Each part is drawn where the rig puts it, so the pieces meet:

- the head (90 x 90) is centred 0.8 above the body; the hair (90 x 40) sits 0.35 above the
  head's centre, the hat (90 x 50) 0.5 above it, and the faces (70 x 50) on its centre;
- the shirt (80 x 70) is centred on the body (80 x 90) and ends above the shorts.

Coordinates below are each sprite's own pixels (100 per world unit, y down).
"""

from palette import *  # noqa: F401,F403
from pickups import canopy, glint, rocket_body
from registry import sprite
from svg import arc_d, circle, ellipse, group, ink, line_style, path, poly, rect, star_points

HEAD_R = 40
# The top of a circle a little larger than the head (whose centre is at 45, 55 in the hair's
# pixels), with a fringe over the forehead.
# The fringe stops short of the brows, so that no face's eyes (the wide falling ones neither)
# are covered.
HAIR_FRINGE = ("M5,28C5,10 24,8 45,8C66,8 85,10 85,28"
               "L78,25L72,30L63,24L55,29L46,23L37,29L29,24L21,30L13,26Z")


@sprite("hero_head")
def hero_head(art):
    art.add(
        circle(45, 45, HEAD_R, **ink(SKIN)),
        path(arc_d(45, 45, HEAD_R - 6, 45, 100), **line_style(SKIN_SHADE, 4, opacity=0.5)),
        ellipse(19, 58, 7, 4.5, fill=CHEEK, opacity=0.6),
        ellipse(71, 58, 7, 4.5, fill=CHEEK, opacity=0.6),
    )


@sprite("hero_hair")
def hero_hair(art):
    art.add(
        path("M41,12C37,2 46,-1 52,3C47,3 46,8 50,12Z", **ink(HAIR)),
        path(HAIR_FRINGE, **ink(HAIR)),
        path("M20,18Q32,11 46,12", **line_style(HAIR_LIGHT, 3.5)),
    )


@sprite("hero_body")
def hero_body(art):
    torso = "M24,8H56Q70,8 70,24V64Q70,86 40,86Q10,86 10,64V24Q10,8 24,8Z"
    art.add(
        path(torso, **ink(PANTS)),
        path("M40,70V85", **line_style(PANTS_DARK, 3)),
        path("M12,62H68", **line_style(PANTS_DARK, 4)),
    )


@sprite("hero_foot")
def hero_foot(art):
    art.add(
        path("M3.5,17Q3.5,3.5 15,3.5Q26.5,3.5 26.5,17Z", **ink(SHOE)),
        rect(2.5, 15, 25, 7, 3.5, **ink(SOLE, 2.5)),
        path("M9,8Q13,5.5 17,6", **line_style(WHITE, 2, opacity=0.8)),
    )


def glove(cx, cy, r):
    """A round mitten: at its size on screen, a clean white ball reads best."""
    return [
        circle(cx, cy, r, **ink(GLOVE)),
        path(arc_d(cx, cy, r * 0.6, 200, 260), **line_style(STEEL, 2)),
    ]


@sprite("hero_hand")
def hero_hand(art):
    art.add(glove(12.5, 12.5, 9.5))


@sprite("hero_hand_rocket")
def hero_hand_rocket(art):
    _, _, parts = rocket_body(art, 20, 3, 20, 40)
    art.add(parts, glove(20, 32, 9.5))


@sprite("hero_parachute")
def hero_parachute(art):
    hem = [(12, 66), (41, 66), (70, 66), (130, 66), (159, 66), (188, 66)]
    strings = [path(f"M{x},{y}L{80 if x < 100 else 120},138", **line_style(INK, 2.2))
               for x, y in hem]
    _, dome = canopy(art, 12, 188, 6, 66, 6, (ORANGE, WHITE))
    art.add(strings, dome, path("M40,30Q60,14 88,10", **line_style(SHINE, 4, opacity=0.8)))


@sprite("hero_shadow")
def hero_shadow(art):
    fill = art.radial([(0, "#000000", 0.9), (0.55, "#000000", 0.7), (1, "#000000", 0)],
                      60, 15, 60, scale_y=0.25)
    art.add(ellipse(60, 15, 59, 14.5, fill=fill))


@sprite("hero_dead")
def hero_dead(art):
    # Knocked out by a bomb: sooty, hair blown up, eyes crossed out.
    art.add(
        path("M30,8L38,20L42,4L50,18L58,2L62,20L72,8L68,26H32Z", **ink(SOOT)),
        path("M14,146Q14,132 28,132Q42,132 42,146Z", **ink(SOOT)),
        path("M58,146Q58,132 72,132Q86,132 86,146Z", **ink(SOOT)),
        path("M28,84H72Q82,84 82,98V120Q82,140 50,140Q18,140 18,120V98Q18,84 28,84Z",
             **ink(PANTS)),
        path("M18,84H82V112L74,106L66,114L58,106L50,114L42,106L34,114L26,106L18,112Z",
             **ink(SOOT_LIGHT)),
        circle(8, 104, 8.5, **ink(GLOVE)),
        circle(92, 104, 8.5, **ink(GLOVE)),
        circle(50, 52, 34, **ink(SKIN)),
        ellipse(36, 34, 12, 7, fill=SOOT, opacity=0.55),
        ellipse(68, 66, 9, 6, fill=SOOT, opacity=0.5),
        path("M30,40L42,52M42,40L30,52M58,40L70,52M70,40L58,52", **line_style(EYE, 4)),
        path("M38,64Q50,58 62,64Q62,74 50,74Q38,74 38,64Z", **ink(MOUTH, 3)),
        path("M46,70Q52,66 57,70Q57,80 51,80Q46,80 46,70Z", **ink(TONGUE, 2.5)),
        spiral(86, 20),
    )


def spiral(cx, cy):
    return path(f"M{cx},{cy}m-3,0a3,3 0 1,1 6,0a6,6 0 1,1 -12,0a9,9 0 1,1 18,0",
                **line_style(GOLD_DARK, 2.5))


# Faces: transparent overlays of eyes and mouth, 70 x 50, centred on the head. -------------

EYES = ((22, 21), (48, 21))


def eye(cx, cy, look=(0, 0), rx=7.5, ry=9, pupil=4.8):
    px, py = cx + look[0], cy + look[1]
    return [
        ellipse(cx, cy, rx, ry, fill=EYE_WHITE, stroke=EYE, stroke_width=2.5),
        circle(px, py, pupil, fill=EYE),
        circle(px - pupil * 0.35, py - pupil * 0.4, pupil * 0.35, fill=WHITE),
    ]


def eyes(look=(0, 0), **kw):
    return [eye(x, y, look, **kw) for x, y in EYES]


def smile(cx=35, cy=36, w=9, depth=5):
    return path(f"M{cx - w},{cy}Q{cx},{cy + depth * 2} {cx + w},{cy}", **line_style(EYE, 3))


def open_mouth(cx, cy, w, h, tongue=True):
    parts = [path(f"M{cx - w},{cy}Q{cx},{cy - h * 0.15} {cx + w},{cy}"
                  f"Q{cx + w * 0.9},{cy + h} {cx},{cy + h}Q{cx - w * 0.9},{cy + h} {cx - w},{cy}Z",
                  fill=MOUTH, stroke=EYE, stroke_width=2.5, stroke_linejoin="round")]
    if tongue:
        parts.append(ellipse(cx + w * 0.15, cy + h * 0.7, w * 0.5, h * 0.28, fill=TONGUE))
    return parts


def o_mouth(cx, cy, rx, ry):
    return [ellipse(cx, cy, rx, ry, fill=MOUTH, stroke=EYE, stroke_width=2.5),
            ellipse(cx, cy + ry * 0.45, rx * 0.55, ry * 0.35, fill=TONGUE)]


def brows(tilt, y=7.5):
    """Worried brows: inner ends raised by `tilt`."""
    (lx, _), (rx, _) = EYES
    return path(f"M{lx - 7},{y + tilt / 2}L{lx + 6},{y - tilt / 2}"
                f"M{rx - 6},{y - tilt / 2}L{rx + 7},{y + tilt / 2}", **line_style(EYE, 3))


def happy_eye(cx, cy):
    return path(f"M{cx - 7},{cy + 3}Q{cx},{cy - 8} {cx + 7},{cy + 3}", **line_style(EYE, 3.5))


def squeezed_eye(cx, cy, left):
    s = 1 if left else -1
    return path(f"M{cx - 6 * s},{cy - 6}L{cx + 6 * s},{cy}L{cx - 6 * s},{cy + 6}",
                **line_style(EYE, 3.5))


FACES = {
    "face_normal": lambda: [eyes((0, 1)), smile()],
    "face_look_left": lambda: [eyes((-3.2, 1)), smile(cx=32, w=8)],
    "face_look_right": lambda: [eyes((3.2, 1)), smile(cx=38, w=8)],
    "face_look_top": lambda: [eyes((0, -4)), o_mouth(35, 38, 4.5, 4)],
    "face_happy_a": lambda: [eyes((0, 0.5), pupil=5.5), open_mouth(35, 33, 10, 11)],
    "face_happy_b": lambda: [happy_eye(*EYES[0]), happy_eye(*EYES[1]),
                             open_mouth(35, 31, 13, 15)],
    "face_scared_a": lambda: [brows(4), eyes((0, 0), pupil=3.2), o_mouth(35, 39, 4, 4.5)],
    "face_scared_b": lambda: [brows(7), eyes((0, -1), rx=8.5, ry=10, pupil=2.6),
                              wavy_mouth(35, 40)],
    "face_scared_c": lambda: [brows(8, y=8), squeezed_eye(22, 22, True),
                              squeezed_eye(48, 22, False), o_mouth(35, 39, 8, 8.5),
                              sweat_drop(63, 10)],
}


def wavy_mouth(cx, cy):
    return path(f"M{cx - 10},{cy}q2.5,-4 5,0t5,0t5,0t5,0", **line_style(EYE, 3))


def sweat_drop(cx, cy):
    return path(f"M{cx},{cy - 6}Q{cx + 5},{cy + 1} {cx},{cy + 4}Q{cx - 5},{cy + 1} {cx},{cy - 6}Z",
                fill=BLUE_LIGHT, stroke=BLUE_DARK, stroke_width=1.5)


@sprite(*FACES)
def face(art, sprite_id):
    art.add(FACES[sprite_id]())


# Outfits: shirt (80 x 70 on the body) and hat (90 x 50 on the head), six of each. ----------

def shirt_shapes(index):
    cut = "M22,2Q40,12 58,2L76,14L71,28L70,28V54H10V28L9,28L4,14Z"
    collar = path("M22,2Q40,12 58,2", **line_style(INK, OUTLINE))
    if index == 0:  # the starting tee: red with a white band
        return [path(cut, **ink(RED)), path("M10,34H70", **line_style(WHITE, 7)),
                path(cut, fill="none", stroke=INK, stroke_width=OUTLINE, stroke_linejoin="round"),
                poly(star_points(40, 20, 7, 3), fill=GOLD, stroke=INK, stroke_width=1.5,
                     stroke_linejoin="round")]
    if index == 1:  # blue hoodie
        return [path(cut, **ink(BLUE)), path("M40,9V54", **line_style(BLUE_DARK, 2.5)),
                path("M22,40H58V52H22Z", **ink(BLUE_DARK, 2.5)),
                path("M26,5Q32,16 36,12M54,5Q48,16 44,12", **line_style(WHITE, 2.5))]
    if index == 2:  # explorer's shirt with pockets
        return [path(cut, **ink("#8fb35a")), rect(16, 20, 16, 13, 2, **ink("#6f9443", 2.5)),
                rect(48, 20, 16, 13, 2, **ink("#6f9443", 2.5)),
                path("M22,2L34,14L40,7L46,14L58,2", **ink("#b7d67c", 2.5)),
                path("M40,14V54", **line_style("#6f9443", 2.5))]
    if index == 3:  # builder's high-visibility vest over a grey tee
        return [path(cut, **ink(STEEL_DARK)),
                path("M14,14L30,8Q40,18 50,8L66,14V54H14Z", **ink(ORANGE)),
                path("M14,40H66M22,12V54M58,12V54", **line_style(GOLD_LIGHT, 4)),
                collar]
    if index == 4:  # tuxedo: black jacket, white front, red bow
        return [path(cut, **ink("#2f2d3d")), path("M30,6Q40,12 50,6L46,54H34Z", fill=WHITE),
                path("M30,6L40,30L50,6", **line_style(INK, 2)),
                path("M32,9L40,13L48,9L48,19L40,15L32,19Z", **ink(RED, 2)),
                circle(40, 34, 1.8, fill=INK), circle(40, 44, 1.8, fill=INK),
                path(cut, fill="none", stroke=INK, stroke_width=OUTLINE, stroke_linejoin="round")]
    # 5: the golden suit
    return [path(cut, **ink(GOLD)), path("M10,34H70", **line_style(GOLD_DARK, 6)),
            path("M22,2Q40,14 58,2", **line_style(GOLD_DEEP, 3)),
            path("M18,14Q28,10 36,12", **line_style(GOLD_LIGHT, 3)),
            path(cut, fill="none", stroke=INK, stroke_width=OUTLINE, stroke_linejoin="round"),
            glint(58, 22, 7, edge=GOLD_DEEP), glint(22, 46, 5, edge=GOLD_DEEP)]


def hat_shapes(index):
    if index == 0:  # red cap with a white button
        return [path("M14,44C14,18 28,12 45,12C62,12 76,18 76,44Z", **ink(RED)),
                path("M45,13V44", **line_style(RED_DARK, 2.5)),
                path("M8,46Q45,34 82,46Q82,50 78,50Q45,42 12,50Q8,50 8,46Z", **ink(RED_DARK)),
                circle(45, 11, 4, **ink(WHITE, 2.5)),
                path("M24,26Q30,19 38,18", **line_style(RED_LIGHT, 3))]
    if index == 1:  # blue beanie with a bobble
        return [path("M14,46C14,20 28,14 45,14C62,14 76,20 76,46Z", **ink(BLUE)),
                rect(10, 36, 70, 12, 6, **ink(BLUE_DARK)),
                path("M26,22V34M36,17V34M45,16V34M54,17V34M64,22V34",
                     **line_style(BLUE_DARK, 2, opacity=0.7)),
                circle(45, 11, 8, **ink(WHITE))]
    if index == 2:  # explorer's wide-brimmed hat
        return [path("M4,44Q45,30 86,44Q86,49 80,49H10Q4,49 4,44Z", **ink("#d8b878")),
                path("M22,40C22,16 32,12 45,12C58,12 68,16 68,40Z", **ink("#e6c98c")),
                path("M22,34H68V40H22Z", **ink("#8a6a3a", 2.5)),
                path("M38,14Q45,20 52,14", **line_style("#b8955a", 2.5))]
    if index == 3:  # builder's hard hat
        return [path("M14,42C14,16 28,10 45,10C62,10 76,16 76,42Z", **ink(GOLD)),
                path("M45,10V30", **line_style(GOLD_DARK, 8)),
                rect(6, 40, 78, 8, 4, **ink(GOLD_DARK)),
                path("M22,28Q26,18 34,15", **line_style(GOLD_LIGHT, 3))]
    if index == 4:  # top hat
        return [rect(25, 4, 40, 38, 4, **ink("#2f2d3d")), rect(25, 30, 40, 7, 0, **ink(RED, 2.5)),
                path("M8,44Q45,36 82,44Q82,49 76,49H14Q8,49 8,44Z", **ink("#2f2d3d")),
                path("M30,9V26", **line_style("#5b5870", 3))]
    # 5: crown
    return [path("M12,46L10,16L28,30L45,6L62,30L80,16L78,46Z", **ink(GOLD)),
            rect(12, 38, 66, 9, 2, **ink(GOLD_DARK, 2.5)),
            circle(45, 24, 4.5, **ink(RED, 2)), circle(26, 36, 3, fill=BLUE),
            circle(64, 36, 3, fill=GREEN), circle(10, 15, 3, **ink(GOLD_LIGHT, 2)),
            circle(80, 15, 3, **ink(GOLD_LIGHT, 2)), circle(45, 5, 3, **ink(GOLD_LIGHT, 2))]


@sprite(*[f"shirt{i}" for i in range(6)])
def shirt(art, sprite_id):
    art.add(shirt_shapes(int(sprite_id[-1])))


@sprite(*[f"hat{i}" for i in range(6)])
def hat(art, sprite_id):
    art.add(hat_shapes(int(sprite_id[-1])))


@sprite("icon_suit")
def icon_suit(art):
    """The special suit on offer: the golden shirt and crown, glowing."""
    glow = art.radial([(0, GOLD_LIGHT, 0.95), (0.6, GOLD, 0.45), (1, GOLD, 0)], 80, 80, 80)
    art.add(circle(80, 80, 78, fill=glow))
    art.add(group(shirt_shapes(5), transform="translate(30 64) scale(1.25)"))
    art.add(group(hat_shapes(5), transform="translate(46 14) scale(0.76)"))
    art.add(glint(132, 30, 12, edge=GOLD_DEEP), glint(26, 122, 9, edge=GOLD_DEEP),
            glint(136, 130, 7, edge=GOLD_DEEP))


def head_figure(cx, cy, scale):
    """The whole head (skin, hair, cap, normal face) as one group, for the app icon."""
    return group(
        [circle(45, 45, HEAD_R, **ink(SKIN)),
         ellipse(19, 58, 7, 4.5, fill=CHEEK, opacity=0.6),
         ellipse(71, 58, 7, 4.5, fill=CHEEK, opacity=0.6),
         group([path(HAIR_FRINGE, **ink(HAIR))], transform="translate(0 -10)"),
         group(hat_shapes(0), transform="translate(0 -30)"),
         group([eyes((0, 1)), smile()], transform="translate(10 20)")],
        transform=f"translate({cx - 45 * scale} {cy - 45 * scale}) scale({scale})")


@sprite("hero_rocket_trail")
def hero_rocket_trail(art):
    # Under the hand's rocket while it flies: a long flame fading into a smoky tail, so the
    # climb reads as the rocket's doing even at a glance.
    w, h = art.w, art.h
    cx = w / 2
    tail = art.linear([(0, FLAME, 0.95), (0.45, FLAME_EDGE, 0.7), (1, "#ffffff", 0)],
                      0, 0, 0, h)
    art.add(
        path(f"M{cx - w * 0.32},0Q{cx - w * 0.45},{h * 0.45} {cx},{h}"
             f"Q{cx + w * 0.45},{h * 0.45} {cx + w * 0.32},0Z", fill=tail),
        path(f"M{cx - w * 0.16},0Q{cx - w * 0.2},{h * 0.3} {cx},{h * 0.55}"
             f"Q{cx + w * 0.2},{h * 0.3} {cx + w * 0.16},0Z", fill=FLAME_CORE, opacity=0.9),
    )


@sprite("hero_magnet_field")
def hero_magnet_field(art):
    # Round the hero while the magnet lasts: a faint disc with two rings, light enough that
    # coins and hazards read through it.
    c = art.w / 2
    glow = art.radial([(0, BLUE_LIGHT, 0), (0.7, BLUE_LIGHT, 0.18), (1, BLUE, 0.35)], c, c, c)
    art.add(
        circle(c, c, c - 3, fill=glow),
        circle(c, c, c - 4, fill="none", stroke=BLUE_LIGHT, stroke_width=5, opacity=0.8),
        circle(c, c, c * 0.72, fill="none", stroke=BLUE_LIGHT, stroke_width=3, opacity=0.45,
               stroke_dasharray="14 10"),
    )
