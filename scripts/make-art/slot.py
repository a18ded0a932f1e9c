"""The slot machine: its cabinet, the glass over the reels, the reel strips and their symbols,
the vault and the spin buttons. The symbols of the normal reels are the level's own coins and
hazards; the premium reels carry gems. No text is drawn: ui.json lays the labels."""

from palette import *  # noqa: F401,F403
import pickups
import ui
from registry import sprite
from svg import circle, ellipse, group, ink, line_style, path, poly, rect, star_points

# Placement of the reel windows on the glass, in its pixels (ui.json's reels sit on them).
REEL_W, REEL_H, REEL_GAP = 150, 220, 170
CABINET = "#6a2a8c"
CABINET_DARK = "#4a1c66"
CABINET_LIGHT = "#9a52c2"


@sprite("slot_cabinet")
def slot_cabinet(art):
    w, h = art.w, art.h
    fill = art.linear([(0, CABINET_LIGHT), (0.35, CABINET), (1, CABINET_DARK)], 0, 0, 0, h)
    bulbs = [circle(x, 16, 6, fill=GOLD_LIGHT, stroke=GOLD_DEEP, stroke_width=2)
             for x in range(60, int(w) - 40, 48)]
    art.add(
        rect(4, 4, w - 8, h - 8, 44, fill=fill, stroke=INK, stroke_width=6),
        rect(16, 16, w - 32, h - 32, 34, fill="none", stroke=GOLD, stroke_width=4, opacity=0.9),
        bulbs,
        path(f"M60,34H{w - 60}", **line_style(WHITE, 4, opacity=0.2)),
    )


@sprite("slot_glass")
def slot_glass(art):
    """The cabinet's front with three windows cut out: it hides the symbols above and below
    the window while the reels turn, and draws the pay line over them."""
    w, h = art.w, art.h
    cy = h / 2
    windows = ""
    for i in (-1, 0, 1):
        x = w / 2 + i * REEL_GAP - REEL_W / 2
        y = cy - REEL_H / 2
        windows += (f"M{x + 14},{y}H{x + REEL_W - 14}Q{x + REEL_W},{y} {x + REEL_W},{y + 14}"
                    f"V{y + REEL_H - 14}Q{x + REEL_W},{y + REEL_H} {x + REEL_W - 14},{y + REEL_H}"
                    f"H{x + 14}Q{x},{y + REEL_H} {x},{y + REEL_H - 14}V{y + 14}Q{x},{y} {x + 14},"
                    f"{y}Z")
    face = art.linear([(0, CABINET), (1, CABINET_DARK)], 0, 0, 0, h)
    shade_top = art.linear([(0, INK, 0.55), (1, INK, 0)], 0, cy - REEL_H / 2, 0, cy - 40)
    shade_bottom = art.linear([(0, INK, 0), (1, INK, 0.55)], 0, cy + 40, 0, cy + REEL_H / 2)
    art.add(
        # The face with the windows as holes (even-odd).
        path(f"M0,0H{w}V{h}H0Z" + windows, fill=face, fill_rule="evenodd"),
        # The drum's roundness: the windows darken toward their top and bottom edges.
        rect(w / 2 - REEL_GAP - REEL_W / 2, cy - REEL_H / 2, 2 * REEL_GAP + REEL_W, 80,
             fill=shade_top),
        rect(w / 2 - REEL_GAP - REEL_W / 2, cy + REEL_H / 2 - 80, 2 * REEL_GAP + REEL_W, 80,
             fill=shade_bottom),
        path(windows, fill="none", stroke=INK, stroke_width=6),
        path(windows, fill="none", stroke=GOLD, stroke_width=3),
        # The pay line.
        path(f"M{w / 2 - REEL_GAP - REEL_W / 2 - 14},{cy}H{w / 2 + REEL_GAP + REEL_W / 2 + 14}",
             **line_style(RED, 3.5, opacity=0.85)),
        poly([(8, cy - 14), (26, cy), (8, cy + 14)], **ink(RED, 2.5)),
        poly([(w - 8, cy - 14), (w - 26, cy), (w - 8, cy + 14)], **ink(RED, 2.5)),
    )
    # The gaps between the windows: the cover must also hide symbols sliding past the sides.
    # (the face path covers them already; the strips below only add the bevel)
    for i in (-1, 1):
        x = w / 2 + i * (REEL_GAP / 2)
        art.add(path(f"M{x},{cy - REEL_H / 2 + 10}V{cy + REEL_H / 2 - 10}",
                     **line_style(CABINET_LIGHT, 3, opacity=0.6)))


@sprite("slot_reel", "slot_reel_premium")
def slot_reel(art, sprite_id):
    premium = sprite_id.endswith("premium")
    top, mid = ("#fff6d8", "#ffe7a0") if premium else ("#ffffff", "#eef1f8")
    fill = art.linear([(0, mid), (0.5, top), (1, mid)], 0, 0, 0, art.h)
    art.add(rect(0, 0, art.w, art.h, 10, fill=fill))


@sprite("slot_streak")
def slot_streak(art):
    """Motion lines over a turning symbol: the reel is a blur while it spins."""
    w, h = art.w, art.h
    fade = art.linear([(0, WHITE, 0), (0.5, WHITE, 0.85), (1, WHITE, 0)], 0, 0, 0, h)
    lines = "".join(f"M{x},{4}V{h - 4}" for x in (w * 0.2, w * 0.38, w * 0.5, w * 0.62, w * 0.8))
    art.add(rect(0, 0, w, h, 8, fill=fade, opacity=0.55),
            path(lines, fill="none", stroke=STEEL_DARK, stroke_width=5, opacity=0.45,
                 stroke_linecap="round"))


def tile(art, draw, width, height, scale):
    """Another drawing centred on a symbol's square."""
    art.place(draw, width, height, (art.w - width * scale) / 2, (art.h - height * scale) / 2,
              scale)


@sprite("slot_coin")
def slot_coin(art):
    tile(art, pickups.coin, 80, 80, 1.1)


@sprite("slot_dollar")
def slot_dollar(art):
    tile(art, pickups.dollar, 100, 60, 0.95)


@sprite("slot_golden")
def slot_golden(art):
    tile(art, pickups.golden_coin, 100, 100, 0.9)


@sprite("slot_seven")
def slot_seven(art):
    c = art.w / 2
    seven = f"M{c - 26},{c - 30}H{c + 28}L{c - 2},{c + 34}"
    art.add(
        path(seven, **line_style(INK, 22)),
        path(seven, **line_style(RED, 14)),
        path(f"M{c - 22},{c - 30}H{c + 10}", **line_style(RED_LIGHT, 4)),
        pickups.glint(c + 30, c - 34, 9),
    )


@sprite("slot_rock")
def slot_rock(art):
    tile(art, pickups.rock, 120, 120, 0.75)


@sprite("slot_bomb")
def slot_bomb(art):
    tile(art, pickups.bomb, 100, 100, 0.85)


@sprite("slot_cloud")
def slot_cloud(art):
    c = art.w / 2
    puff = "M22,74Q10,74 12,60Q14,46 30,48Q34,30 54,32Q70,24 80,42Q98,42 98,58Q98,74 84,74Z"
    art.add(path(puff, **ink(WHITE)), path("M30,56Q36,46 48,46", **line_style(STEEL, 3)),
            ellipse(c, 80, 30, 4, fill=STEEL_DARK, opacity=0.35))


@sprite("slot_storm")
def slot_storm(art):
    tile(art, pickups.storm_cloud, 180, 110, 0.55)


def gem(art, face, light, dark):
    c = art.w / 2
    outline = [(c - 36, c - 12), (c - 20, c - 32), (c + 20, c - 32), (c + 36, c - 12), (c, c + 36)]
    art.add(
        poly(outline, **ink(face)),
        poly([(c - 20, c - 32), (c + 20, c - 32), (c + 10, c - 12), (c - 10, c - 12)], fill=light),
        poly([(c - 10, c - 12), (c + 10, c - 12), (c, c + 36)], fill=light, opacity=0.6),
        poly([(c + 10, c - 12), (c + 36, c - 12), (c, c + 36)], fill=dark),
        path(f"M{c - 36},{c - 12}H{c + 36}", **line_style(INK, 2.5)),
        poly(outline, fill="none", stroke=INK, stroke_width=OUTLINE, stroke_linejoin="round"),
        pickups.glint(c - 18, c - 26, 8),
    )


@sprite("slot_ruby")
def slot_ruby(art):
    gem(art, RED, RED_LIGHT, RED_DARK)


@sprite("slot_emerald")
def slot_emerald(art):
    gem(art, GREEN, GREEN_LIGHT, GREEN_DARK)


@sprite("slot_diamond")
def slot_diamond(art):
    gem(art, ICE, ICE_LIGHT, ICE_DARK)


@sprite("slot_skull")
def slot_skull(art):
    c = art.w / 2
    art.add(
        path(f"M{c - 30},{c + 4}Q{c - 34},{c - 34} {c},{c - 34}Q{c + 34},{c - 34} {c + 30},"
             f"{c + 4}Q{c + 28},{c + 16} {c + 18},{c + 18}V{c + 32}H{c - 18}V{c + 18}"
             f"Q{c - 28},{c + 16} {c - 30},{c + 4}Z", **ink(STEEL_LIGHT)),
        circle(c - 13, c - 4, 9, fill=INK), circle(c + 13, c - 4, 9, fill=INK),
        poly([(c, c + 4), (c - 5, c + 13), (c + 5, c + 13)], fill=INK),
        path(f"M{c - 8},{c + 20}V{c + 30}M{c},{c + 20}V{c + 30}M{c + 8},{c + 20}V{c + 30}",
             **line_style(INK, 2.5)),
    )


@sprite("slot_vault_inside")
def slot_vault_inside(art):
    """Behind the vault's doors: the treasure a pair reveals."""
    w, h = art.w, art.h
    glow = art.radial([(0, GOLD_LIGHT), (1, GOLD_DEEP)], w / 2, h / 2, w / 2, scale_y=0.5)
    coins = [circle(x, h - 30 - (i % 2) * 14, 16, **ink(GOLD, 2.5)) for i, x in
             enumerate(range(40, int(w) - 30, 30))]
    art.add(rect(4, 4, w - 8, h - 8, 18, fill=glow, stroke=INK, stroke_width=5), coins,
            poly(star_points(w / 2, h * 0.36, 26, 11), **ink(WHITE, 2.5)))


@sprite("slot_vault_door")
def slot_vault_door(art):
    w, h = art.w, art.h
    fill = art.linear([(0, STEEL_LIGHT), (1, STEEL_DARK)], 0, 0, w, h)
    rivets = [circle(x, y, 4, fill=STEEL_DARK, stroke=INK, stroke_width=1.5)
              for x in (14, w - 14) for y in (14, h - 14)]
    art.add(rect(3, 3, w - 6, h - 6, 10, fill=fill, stroke=INK, stroke_width=4), rivets,
            circle(w / 2, h / 2, 22, fill=STEEL, stroke=INK, stroke_width=3),
            path(f"M{w / 2 - 14},{h / 2}H{w / 2 + 14}M{w / 2},{h / 2 - 14}V{h / 2 + 14}",
                 **line_style(INK, 4)))


@sprite("slot_button_spin")
def slot_button_spin(art):
    ui.labelled_button(art, UI_PLAY, UI_PLAY_DARK, UI_PLAY_LIGHT, spin_symbol)


@sprite("slot_button_premium")
def slot_button_premium(art):
    ui.labelled_button(art, GOLD_DARK, GOLD_DEEP, GOLD_LIGHT, spin_symbol)


def spin_symbol(cx, cy, s):
    """A circling arrow."""
    return group([
        path(f"M{cx + s},{cy}A{s},{s} 0 1 1 {cx},{cy - s}", fill="none", stroke_width=s * 0.55),
        poly([(cx - s * 0.2, cy - s * 1.5), (cx + s * 0.5, cy - s), (cx - s * 0.2, cy - s * 0.5)]),
    ])
