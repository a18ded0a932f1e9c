"""Which function draws which sprite id."""

DRAWINGS = {}


def sprite(*ids):
    """Registers a drawing for one or more sprite ids; a drawing for several ids receives the
    id as its second argument."""

    def register(draw):
        for sprite_id in ids:
            if sprite_id in DRAWINGS:
                raise ValueError(f"two drawings for {sprite_id}")
            DRAWINGS[sprite_id] = (lambda art, i=sprite_id: draw(art, i)) if len(ids) > 1 \
                else draw
        return draw

    return register
