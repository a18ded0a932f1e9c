"""Tiny SVG writer: one Art per sprite, drawn in pixels at 100 per world unit.

The window rasterises a sprite at size x 100 x density pixels and fits the document to that
uniformly, so every document's viewBox is exactly the sprite's size in those pixels and
nothing is letterboxed. (The UI stretches its images over their rects; the UI sprites are
sized like the rects they usually fill.)
"""

import math
import re

from palette import INK, OUTLINE, HALO, HALO_WIDTH

PIXELS_PER_UNIT = 100


def num(v):
    """Short decimal text: files stay small and diffs readable."""
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def attrs(style):
    parts = []
    for key, value in style.items():
        if value is None:
            continue
        if isinstance(value, float):
            value = num(value)
        parts.append(f'{key.rstrip("_").replace("_", "-")}="{value}"')
    return (" " + " ".join(parts)) if parts else ""


def flatten(items):
    for item in items:
        if isinstance(item, (list, tuple)):
            yield from flatten(item)
        elif item:
            yield item


def el(tag, children=None, **style):
    if tag != "g" and style.get("opacity") is not None:
        # librsvg composites an element with `opacity` through a surface of its own, which on a
        # 1200 x 2000 layer costs milliseconds; fill and stroke opacities paint directly.
        opacity = float(style.pop("opacity"))
        for key in ("fill_opacity", "stroke_opacity"):
            style[key] = num(opacity * float(style.get(key) or 1))
    inner = "".join(flatten(children or []))
    if not inner:
        return f"<{tag}{attrs(style)}/>"
    return f"<{tag}{attrs(style)}>{inner}</{tag}>"


def ink(fill, width=OUTLINE, **style):
    """The house style: a fill with the soft dark outline, round joins."""
    return dict(fill=fill, stroke=INK, stroke_width=width, stroke_linejoin="round",
                stroke_linecap="round", **style)


def line_style(color=INK, width=OUTLINE, **style):
    return dict(fill="none", stroke=color, stroke_width=width, stroke_linejoin="round",
                stroke_linecap="round", **style)


# Shapes -----------------------------------------------------------------------------------


def circle(cx, cy, r, **style):
    return el("circle", cx=num(cx), cy=num(cy), r=num(r), **style)


def ellipse(cx, cy, rx, ry, **style):
    return el("ellipse", cx=num(cx), cy=num(cy), rx=num(rx), ry=num(ry), **style)


def rect(x, y, w, h, r=0, **style):
    return el("rect", x=num(x), y=num(y), width=num(w), height=num(h),
              rx=num(r) if r else None, **style)


def path(d, **style):
    return el("path", d=d, **style)


def poly(points, **style):
    return el("polygon", points=" ".join(f"{num(x)},{num(y)}" for x, y in points), **style)


def polyline(points, **style):
    return el("polyline", points=" ".join(f"{num(x)},{num(y)}" for x, y in points), **style)


def group(children, **style):
    return el("g", children, **style)


# Path builders ----------------------------------------------------------------------------


def pts(points):
    return " ".join(f"{num(x)},{num(y)}" for x, y in points)


def circle_d(cx, cy, r):
    """A circle as a subpath, all turning the same way, so several of them in one path fill
    as their union (nonzero rule): a translucent cloud shows no darker overlaps."""
    return (f"M{num(cx - r)},{num(cy)}a{num(r)},{num(r)} 0 1,0 {num(2 * r)},0"
            f"a{num(r)},{num(r)} 0 1,0 {num(-2 * r)},0Z")


def ellipse_d(cx, cy, rx, ry):
    """An ellipse as a subpath turning the same way as circle_d."""
    return (f"M{num(cx - rx)},{num(cy)}a{num(rx)},{num(ry)} 0 1,0 {num(2 * rx)},0"
            f"a{num(rx)},{num(ry)} 0 1,0 {num(-2 * rx)},0Z")


def star_points(cx, cy, outer, inner, count=5, turn=-90):
    points = []
    for i in range(count * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.radians(turn + i * 180 / count)
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return points


def sparkle_d(cx, cy, r, waist=0.22):
    """A four-pointed glint with curved sides."""
    w = r * waist
    return (f"M{num(cx)},{num(cy - r)}Q{num(cx + w)},{num(cy - w)} {num(cx + r)},{num(cy)}"
            f"Q{num(cx + w)},{num(cy + w)} {num(cx)},{num(cy + r)}"
            f"Q{num(cx - w)},{num(cy + w)} {num(cx - r)},{num(cy)}"
            f"Q{num(cx - w)},{num(cy - w)} {num(cx)},{num(cy - r)}Z")


def arc_d(cx, cy, r, start, end):
    """An open arc, angles in degrees, clockwise on screen (y down)."""
    a0, a1 = math.radians(start), math.radians(end)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    large = 1 if (end - start) % 360 > 180 else 0
    return f"M{num(x0)},{num(y0)}A{num(r)},{num(r)} 0 {large},1 {num(x1)},{num(y1)}"


def rounded_top_d(x, y, w, h, r):
    """A rectangle with only its top corners rounded (tabs)."""
    return (f"M{num(x)},{num(y + h)}V{num(y + r)}Q{num(x)},{num(y)} {num(x + r)},{num(y)}"
            f"H{num(x + w - r)}Q{num(x + w)},{num(y)} {num(x + w)},{num(y + r)}"
            f"V{num(y + h)}Z")


# Documents --------------------------------------------------------------------------------


class Art:
    def __init__(self, width, height):
        self.w = width
        self.h = height
        self.defs = []
        self.body = []
        self._ids = 0

    def _id(self, prefix):
        self._ids += 1
        return f"{prefix}{self._ids}"

    def linear(self, stops, x1, y1, x2, y2):
        """A gradient in the document's own pixels; returns the fill value."""
        gid = self._id("g")
        self.defs.append(el("linearGradient", [stop(s) for s in stops], id=gid,
                            gradientUnits="userSpaceOnUse", x1=num(x1), y1=num(y1),
                            x2=num(x2), y2=num(y2)))
        return f"url(#{gid})"

    def radial(self, stops, cx, cy, r, fx=None, fy=None, scale_y=None):
        gid = self._id("r")
        transform = None
        if scale_y is not None:
            # An elliptical glow: scale about the centre.
            transform = f"translate(0 {num(cy * (1 - scale_y))}) scale(1 {num(scale_y)})"
        self.defs.append(el("radialGradient", [stop(s) for s in stops], id=gid,
                            gradientUnits="userSpaceOnUse", cx=num(cx), cy=num(cy), r=num(r),
                            fx=num(fx) if fx is not None else None,
                            fy=num(fy) if fy is not None else None,
                            gradientTransform=transform))
        return f"url(#{gid})"

    def clip(self, shape):
        cid = self._id("c")
        self.defs.append(el("clipPath", [shape], id=cid))
        return f"url(#{cid})"

    def place(self, draw, width, height, x, y, scale=1.0):
        """Another sprite's drawing (of that size in pixels) placed here: its top left at x, y,
        scaled. Its gradients and clips join this document's, under fresh ids."""
        inner = Art(width, height)
        inner._id = self._id
        draw(inner)
        self.defs.extend(inner.defs)
        self.add(group(inner.body, transform=f"translate({num(x)} {num(y)}) scale({scale:.4g})"))

    def add(self, *items):
        self.body.extend(flatten(items))

    def sticker(self, *shapes, halo=HALO):
        """Shapes with a pale halo around their silhouette, so a dark outline still reads
        on the night sky. The halo is the shapes' own geometry, stroked wide underneath."""
        self.halo(*shapes, halo=halo)
        self.add(*shapes)

    def halo(self, *shapes, halo=HALO):
        """Only the pale rim of those shapes, for art whose visible parts differ from its
        silhouette."""
        self.add(group([halo_of(s, halo) for s in flatten(shapes)]))

    def svg(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{num(self.w)}" '
                f'height="{num(self.h)}" viewBox="0 0 {num(self.w)} {num(self.h)}">')
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return head + defs + "".join(self.body) + "</svg>\n"


def stop(entry):
    offset, color, *rest = entry
    opacity = rest[0] if rest else None
    return el("stop", offset=num(offset), stop_color=color,
              stop_opacity=num(opacity) if opacity is not None else None)


def halo_of(shape, color):
    """The same element re-styled as a wide pale stroke under the real one. Open lines
    (fill none) stay lines, only wider."""
    head = shape[: shape.find(">")]
    width_match = re.search(r' stroke-width="([^"]*)"', head)
    width = float(width_match.group(1)) if width_match else OUTLINE
    line = ' fill="none"' in head
    bare = STYLE_ATTRS.sub("", shape)
    tag_end = bare.find("/>") if bare.endswith("/>") and "><" not in bare else bare.find(">")
    fill = "none" if line else color
    style = (f' fill="{fill}" stroke="{color}" stroke-width="{num(width + 2 * HALO_WIDTH)}"'
             f' stroke-linejoin="round" stroke-linecap="round"')
    return bare[:tag_end] + style + bare[tag_end:]


STYLE_ATTRS = re.compile(r' (fill|stroke|stroke-width|stroke-linejoin|stroke-linecap|opacity|'
                         r'fill-opacity|stroke-opacity|stroke-dasharray)="[^"]*"')
