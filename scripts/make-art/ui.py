"""The hub's interface: boxes, panels, buttons, tabs and icons. No text is drawn here: the UI
lays its own labels over these, in white, so every surface under a label stays dark enough
to read it. A labelled button keeps its pictogram at its left end, clear of the label."""

from palette import *  # noqa: F401,F403
import hero
import pickups
from registry import sprite
from svg import circle, group, ink, line_style, path, rect, rounded_top_d


# Surfaces ---------------------------------------------------------------------------------


@sprite("ui_panel")
def ui_panel(art):
    art.add(
        # Nearly opaque: coins and clouds passing behind must not show through the digits.
        rect(3, 3, art.w - 6, art.h - 6, 26, fill=UI_PANEL, fill_opacity=0.96, stroke=INK,
             stroke_width=OUTLINE),
        rect(9, 9, art.w - 18, art.h - 18, 20, fill="none", stroke=UI_PANEL_EDGE,
             stroke_width=2.5, opacity=0.7),
        # A pale rim outside the outline: the plates stand out on the night sky, as dark as
        # they are.
        rect(1.5, 1.5, art.w - 3, art.h - 3, 27.5, fill="none", stroke=WHITE, stroke_width=3,
             opacity=0.55),
    )


@sprite("ui_frame")
def ui_frame(art):
    # Drawn under the bonus icon and its multiplier, nearly opaque so that the gold figures
    # read over any sky.
    art.add(
        rect(5, 5, art.w - 10, art.h - 10, 22, fill=UI_PANEL, fill_opacity=0.94, stroke=INK,
             stroke_width=9),
        rect(5, 5, art.w - 10, art.h - 10, 22, fill="none", stroke=GOLD, stroke_width=5),
        path(f"M24,8H{art.w * 0.45}", **line_style(GOLD_LIGHT, 2.5)),
    )


@sprite("ui_box")
def ui_box(art):
    fill = art.linear([(0, UI_BOX_TOP), (0.5, UI_BOX), (1, UI_BOX)], 0, 0, 0, art.h)
    art.add(
        rect(4, 4, art.w - 8, art.h - 8, 40, fill=fill, stroke=INK, stroke_width=5),
        rect(14, 14, art.w - 28, art.h - 28, 30, fill="none", stroke=UI_BOX_EDGE,
             stroke_width=3, opacity=0.8),
        path(f"M48,24H{art.w - 48}", **line_style(WHITE, 4, opacity=0.18)),
    )


@sprite("ui_shade")
def ui_shade(art):
    # Translucent of its own: the boxes' "Show" animation drives their alpha to 1, which would
    # otherwise turn the shade solid black. A plain rectangle is also the cheapest thing to
    # rasterise at full screen size.
    art.add(rect(0, 0, art.w, art.h, fill="#000000", fill_opacity=0.62))


# The climb's height bar: a slim track up one screen edge, the hero's marker riding it and a
# flag where the best earlier try got to. Pale rims keep all three visible on the night sky.
@sprite("ui_height_bar")
def ui_height_bar(art):
    r = art.w / 2
    art.add(
        rect(1, 1, art.w - 2, art.h - 2, r - 1, fill=UI_PANEL, fill_opacity=0.7, stroke=WHITE,
             stroke_width=2, opacity=0.9),
        # The finish line at the top, in the finish line's gold.
        rect(2, 2, art.w - 4, 16, r - 2, fill=GOLD),
    )


@sprite("ui_height_hero")
def ui_height_hero(art):
    c = art.w / 2
    art.add(
        circle(c, c, c - 1, fill=WHITE),
        circle(c, c, c - 4, fill=SKIN, stroke=INK, stroke_width=2.5),
        path(f"M{c - 8},{c - 3}Q{c},{c - 14} {c + 8},{c - 3}", **line_style(HAIR, 4)),
    )


@sprite("ui_height_best")
def ui_height_best(art):
    h = art.h
    art.add(
        rect(1, h / 2 - 3, art.w - 2, 6, 3, fill=GOLD, stroke=INK, stroke_width=1.5),
        path(f"M{art.w - 12},2L{art.w - 2},{h / 2}L{art.w - 12},{h - 2}Z", fill=GOLD_LIGHT,
             stroke=INK, stroke_width=1.5, stroke_linejoin="round"),
    )


@sprite("ui_score_board")
def ui_score_board(art):
    """The score board's plate; the ladder, the gift and the figure are laid over it."""
    fill = art.linear([(0, "#3c4aa0"), (1, UI_BOX)], 0, 0, 0, art.h)
    art.add(
        rect(4, 4, art.w - 8, art.h - 8, 30, fill=fill, fill_opacity=0.96, stroke=INK,
             stroke_width=5),
        rect(13, 13, art.w - 26, art.h - 26, 22, fill="none", stroke=UI_BOX_EDGE,
             stroke_width=3, opacity=0.8),
        path(f"M44,22H{art.w - 44}", **line_style(WHITE, 4, opacity=0.16)),
        pickups.glint(art.w - 34, 30, 12),
    )


# Buttons ----------------------------------------------------------------------------------


def button_base(art, face, dark, light, round_=False):
    """A chunky button: a darker lip under the face, a soft highlight, the outline."""
    w, h = art.w, art.h
    r = (h - 6) / 2 if round_ else h * 0.3
    lip = h * 0.12
    art.add(
        rect(3, 3, w - 6, h - 6, r, fill=dark),
        rect(3, 3, w - 6, h - 6 - lip, r, fill=face),
        rect(h * 0.3, 8, w - h * 0.6, h * 0.16, h * 0.08, fill=light, opacity=0.55),
        rect(3, 3, w - 6, h - 6, r, fill="none", stroke=INK, stroke_width=OUTLINE),
    )
    return (h - lip) / 2 + 1  # where the face's middle is, for the pictogram


def pictogram(shapes, dark):
    """White symbols outlined in the button's own dark shade, for buttons without a label."""
    return group(shapes, fill=WHITE, stroke=dark, stroke_width=3, stroke_linejoin="round",
                 stroke_linecap="round")


def emblem(shapes, dark):
    """The symbol of a labelled button, at its left end beside the label (ui.json moves the
    label right of it): white outlined in the button's dark shade, as the pictograms."""
    return pictogram(shapes, dark)


# How much of a labelled button's left end its symbol takes, in button heights; ui.json's
# labels start after it.
SYMBOL_END = 0.9


def play_symbol(cx, cy, s):
    return path(f"M{cx - s * 0.6},{cy - s}L{cx + s},{cy}L{cx - s * 0.6},{cy + s}Z")


def cross_symbol(cx, cy, s, **style):
    return path(f"M{cx - s},{cy - s}L{cx + s},{cy + s}M{cx + s},{cy - s}L{cx - s},{cy + s}",
                **style)


def tick_symbol(cx, cy, s, **style):
    return path(f"M{cx - s},{cy}L{cx - s * 0.3},{cy + s * 0.7}L{cx + s},{cy - s * 0.8}",
                **style)


def video_symbol(cx, cy, s):
    return [rect(cx - s * 1.1, cy - s * 0.8, s * 1.7, s * 1.6, s * 0.3),
            path(f"M{cx + s * 0.75},{cy - s * 0.25}L{cx + s * 1.3},{cy - s * 0.65}"
                 f"V{cy + s * 0.65}L{cx + s * 0.75},{cy + s * 0.25}Z")]


def labelled_button(art, face, dark, light, symbol):
    cy = button_base(art, face, dark, light)
    art.add(emblem(symbol(art.h * SYMBOL_END / 2 + 6, cy, art.h * 0.2), dark))


@sprite("ui_button_play")
def ui_button_play(art):
    labelled_button(art, UI_PLAY, UI_PLAY_DARK, UI_PLAY_LIGHT, play_symbol)


@sprite("ui_button_resume")
def ui_button_resume(art):
    labelled_button(art, UI_RESUME, UI_RESUME_DARK, UI_RESUME_LIGHT, play_symbol)


@sprite("ui_button_video")
def ui_button_video(art):
    labelled_button(art, UI_VIDEO, UI_VIDEO_DARK, UI_VIDEO_LIGHT, video_symbol)


def key_shapes(cx, cy, s, fill, edge, width):
    """A key lying across, bow on the left."""
    style = dict(fill=fill, stroke=edge, stroke_width=width, stroke_linejoin="round")
    return [
        path(f"M{cx - s * 0.2},{cy - s * 0.14}H{cx + s}V{cy + s * 0.1}H{cx + s * 0.85}"
             f"V{cy + s * 0.42}H{cx + s * 0.62}V{cy + s * 0.1}H{cx + s * 0.45}V{cy + s * 0.32}"
             f"H{cx + s * 0.25}V{cy + s * 0.14}H{cx - s * 0.2}Z", **style),
        circle(cx - s * 0.45, cy, s * 0.42, **style),
        circle(cx - s * 0.45, cy, s * 0.16, fill=edge if fill != edge else "none"),
    ]


@sprite("ui_button_key")
def ui_button_key(art):
    labelled_button(art, UI_KEY, UI_KEY_DARK, UI_KEY_LIGHT,
                    lambda cx, cy, s: key_shapes(cx, cy, s * 1.6, WHITE, UI_KEY_DARK, 3))


def stroked(symbol, dark):
    """A symbol of strokes as the pictograms look: white on a wider line of the dark shade."""
    def draw(cx, cy, s):
        return [symbol(cx, cy, s, **line_style(dark, 11)),
                symbol(cx, cy, s, **line_style(WHITE, 6))]
    return draw


@sprite("ui_button_close")
def ui_button_close(art):
    labelled_button(art, UI_CLOSE, UI_CLOSE_DARK, UI_CLOSE_LIGHT,
                    stroked(lambda cx, cy, s, **style: cross_symbol(cx, cy, s * 0.85, **style),
                            UI_CLOSE_DARK))


@sprite("ui_button_ok")
def ui_button_ok(art):
    labelled_button(art, UI_PLAY, UI_PLAY_DARK, UI_PLAY_LIGHT,
                    stroked(tick_symbol, UI_PLAY_DARK))


def round_button(art, face, dark, light):
    return button_base(art, face, dark, light, round_=True)


def speaker(cx, cy):
    return path(f"M{cx - 16},{cy - 7}H{cx - 8}L{cx + 2},{cy - 16}V{cy + 16}L{cx - 8},{cy + 7}"
                f"H{cx - 16}Z")


@sprite("ui_button_sound_on")
def ui_button_sound_on(art):
    cy = round_button(art, UI_TAB, UI_TAB_DARK, UI_TAB_LIGHT)
    cx = art.w / 2 - 4
    waves = (f"M{cx + 9},{cy - 7}Q{cx + 14},{cy} {cx + 9},{cy + 7}"
             f"M{cx + 15},{cy - 14}Q{cx + 25},{cy} {cx + 15},{cy + 14}")
    art.add(pictogram(speaker(cx, cy), UI_TAB_DARK), path(waves, **line_style(UI_TAB_DARK, 8)),
            path(waves, **line_style(WHITE, 4)))


@sprite("ui_button_sound_off")
def ui_button_sound_off(art):
    cy = round_button(art, UI_TAB, UI_TAB_DARK, UI_TAB_LIGHT)
    cx = art.w / 2 - 6
    cross = f"M{cx + 10},{cy - 7}L{cx + 24},{cy + 7}M{cx + 24},{cy - 7}L{cx + 10},{cy + 7}"
    art.add(pictogram(speaker(cx, cy), UI_TAB_DARK), path(cross, **line_style(UI_TAB_DARK, 9)),
            path(cross, **line_style(UI_CLOSE_LIGHT, 5)))


@sprite("ui_button_pause")
def ui_button_pause(art):
    cy = round_button(art, UI_TAB, UI_TAB_DARK, UI_TAB_LIGHT)
    cx = art.w / 2
    art.add(pictogram([rect(cx - 13, cy - 15, 9, 30, 3), rect(cx + 4, cy - 15, 9, 30, 3)],
                      UI_TAB_DARK))


def tab(art):
    """A tab: its label says what it is, there is no room for a symbol beside it."""
    w, h = art.w, art.h
    art.add(
        path(rounded_top_d(3, 3, w - 6, h - 5, 20), fill=UI_TAB_DARK),
        path(rounded_top_d(3, 3, w - 6, h - 12, 20), fill=UI_TAB),
        rect(20, 9, w - 40, 8, 4, fill=UI_TAB_LIGHT, opacity=0.55),
        path(rounded_top_d(3, 3, w - 6, h - 5, 20), fill="none", stroke=INK,
             stroke_width=OUTLINE, stroke_linejoin="round"),
    )


@sprite("ui_tab_score")
def ui_tab_score(art):
    tab(art)


@sprite("ui_tab_build")
def ui_tab_build(art):
    tab(art)


# Icons ------------------------------------------------------------------------------------


@sprite("ui_icon_coin")
def ui_icon_coin(art):
    art.place(pickups.coin, 80, 80, 0, 0, art.w / 80)


@sprite("ui_icon_key")
def ui_icon_key(art):
    c = art.w / 2
    art.add(group(key_shapes(c + 1, c, 17, GOLD, INK, 3),
                  transform=f"rotate(-40 {c} {c})"))


@sprite("ui_icon_bonus")
def ui_icon_bonus(art):
    # The streak multiplier: a bolt for quick coins in a row.
    c = art.w / 2
    art.add(circle(c, c, c - 3, **ink(ORANGE, 3)),
            circle(c, c, c - 8, fill=ORANGE_LIGHT, opacity=0.45),
            path(f"M{c + 3},{c - 17}L{c - 9},{c + 2}H{c - 1}L{c - 4},{c + 17}L{c + 9},{c - 3}"
                 f"H{c + 1}Z", **ink(GOLD_LIGHT, 2.5)))


def item_badge(art, draw, w, h):
    """A power-up on a dark round badge: these icons float over the sky."""
    c = art.w / 2
    art.add(circle(c, c, c - 2.5, fill=UI_PANEL, stroke=UI_PANEL_EDGE, stroke_width=2.5))
    scale = (art.w - 14) / max(w, h)
    art.place(draw, w, h, c - w * scale / 2, c - h * scale / 2, scale)


@sprite("ui_icon_parachute")
def ui_icon_parachute(art):
    item_badge(art, pickups.parachute, 100, 100)


@sprite("ui_icon_magnet")
def ui_icon_magnet(art):
    item_badge(art, pickups.magnet, 100, 100)


@sprite("ui_icon_extinguisher")
def ui_icon_extinguisher(art):
    item_badge(art, pickups.extinguisher, 60, 120)


@sprite("icon_slot")
def icon_slot(art):
    """The slot-machine gift: a little machine showing a cherry, a seven and a bar."""
    art.add(
        path("M104,44V72", **line_style(INK, 8)), path("M104,44V72", **line_style(STEEL, 4)),
        circle(104, 40, 8, **ink(RED)),
        rect(14, 30, 84, 78, 12, **ink(RED)),
        path("M24,30Q56,4 88,30Z", **ink(GOLD)),
        rect(22, 46, 68, 34, 5, **ink(WHITE, 3)),
        path("M44.7,46V80M67.3,46V80", **line_style(STEEL_DARK, 2.5)),
        # cherry
        path("M33,56Q36,52 39,52", **line_style(GREEN_DARK, 2)),
        circle(30, 66, 5, **ink(RED, 2)), circle(38, 68, 5, **ink(RED, 2)),
        # seven
        path("M50,55H62L55,72", **line_style(RED, 4.5)),
        # bar
        rect(70, 59, 16, 8, 2, **ink(GOLD, 2)),
        rect(28, 88, 56, 10, 4, fill=RED_DARK),
        pickups.glint(22, 18, 8),
    )


@sprite("ui_tap_hint_0", "ui_tap_hint_1", "ui_tap_hint_2")
def ui_tap_hint(art, sprite_id):
    """A pointing glove tapping: raised, pressed, pressed with a ripple."""
    frame = int(sprite_id[-1])
    tip_x, tip_y = 38, 16 if frame == 0 else 30
    if frame == 2:
        art.add(circle(tip_x, tip_y, 13, fill="none", stroke=WHITE, stroke_width=4,
                       opacity=0.9),
                circle(tip_x, tip_y, 24, fill="none", stroke=WHITE, stroke_width=3,
                       opacity=0.55))
    if frame > 0:
        art.add(circle(tip_x, tip_y, 6, fill=WHITE, opacity=0.8))
    x, y = tip_x, tip_y
    glove = [
        rect(x - 8, y, 16, 44, 8, **ink(GLOVE)),
        circle(x + 16, y + 34, 9, **ink(GLOVE)),
        circle(x + 30, y + 38, 8.5, **ink(GLOVE)),
        path(f"M{x - 10},{y + 34}H{x + 38}V{y + 56}Q{x + 38},{y + 76} {x + 16},{y + 76}"
             f"Q{x - 10},{y + 76} {x - 10},{y + 56}Z", **ink(GLOVE)),
        path(f"M{x - 9},{y + 42}Q{x - 22},{y + 36} {x - 20},{y + 50}Q{x - 16},{y + 58}"
             f" {x - 6},{y + 56}", **ink(GLOVE)),
        path(f"M{x + 8},{y + 36}V{y + 44}M{x + 23},{y + 40}V{y + 46}",
             **line_style(STEEL_DARK, 2)),
        rect(x - 8, y + 72, 44, 12, 4, **ink(BLUE)),
    ]
    art.add(glove)


@sprite("icon")
def icon(art):
    """The app icon: the hero's head over a coin, on the day sky."""
    sky = art.linear([(0, SKY["day"][0]), (1, SKY["day"][2])], 0, 0, 0, art.h)
    art.add(rect(0, 0, art.w, art.h, 48, fill=sky))
    art.place(pickups.coin, 80, 80, 38, 70, 2.25)
    art.add(hero.head_figure(art.w / 2, 102, 1.25))


@sprite("bonus_marker")
def bonus_marker(art):
    # The "x5" of a streak floats on this, in yellow.
    art.add(rect(4, 6, art.w - 8, art.h - 12, (art.h - 12) / 2, fill=UI_PANEL, stroke=GOLD,
                 stroke_width=5),
            rect(4, 6, art.w - 8, art.h - 12, (art.h - 12) / 2, fill="none", stroke=INK,
                 stroke_width=2, opacity=0.8))
