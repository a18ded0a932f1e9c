"""Writes the game's art and sounds from code: assets/art/<sprite id>.svg for every sprite of
assets/data/sprites.json (plus the app icon), and assets/sounds.json with a synthesised sound
for every clip of assets/data/audio.json.

    python3 scripts/make-art            # writes everything
    python3 scripts/make-art --check    # fails if a written file is not what it would write

Sizes come from sprites.json, so a document's viewBox always has its sprite's proportions.
"""

import argparse
import json
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree

import buildings  # noqa: F401 (each module registers its drawings)
import effects  # noqa: F401
import hero  # noqa: F401
import pickups  # noqa: F401
import scenery  # noqa: F401
import scoreboard  # noqa: F401
import slot  # noqa: F401
import sounds
import ui  # noqa: F401
from registry import DRAWINGS
from svg import PIXELS_PER_UNIT, Art

ROOT = Path(__file__).resolve().parents[2]
DATA = ROOT / "assets" / "data"
ART = ROOT / "assets" / "art"
SOUNDS = ROOT / "assets" / "sounds.json"


def sprite_sizes():
    with open(DATA / "sprites.json", encoding="utf-8") as f:
        return {sprite_id: entry["size"] for sprite_id, entry in json.load(f)["sprites"].items()}


def clip_ids():
    with open(DATA / "audio.json", encoding="utf-8") as f:
        return json.load(f)["clips"]


def draw(sprite_id, size):
    art = Art(round(size[0] * PIXELS_PER_UNIT, 2), round(size[1] * PIXELS_PER_UNIT, 2))
    DRAWINGS[sprite_id](art)
    return art.svg()


def outputs():
    """Every file the generator owns, path to contents."""
    sizes = sprite_sizes()
    missing = sorted(set(sizes) - set(DRAWINGS) - {"icon"})
    unused = sorted(set(DRAWINGS) - set(sizes) - {"icon"})
    if missing or unused:
        raise SystemExit(f"make-art: no drawing for {missing}; drawings of no sprite {unused}")
    files = {ART / f"{sprite_id}.svg": draw(sprite_id, size) for sprite_id, size in sizes.items()}
    files[ART / "icon.svg"] = draw("icon", (2.56, 2.56))
    files[SOUNDS] = sounds.bank_json(clip_ids())
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the files on disk instead of writing them")
    args = parser.parse_args()
    files = outputs()
    # Drawings of sprites that are gone: the generator owns the art folder.
    leftovers = [p for p in ART.glob("*.svg") if p not in files]
    if args.check:
        stale = [str(p.relative_to(ROOT)) for p, text in files.items()
                 if not p.exists() or p.read_text(encoding="utf-8") != text]
        stale += [str(p.relative_to(ROOT)) + " (no such sprite)" for p in leftovers]
        if stale:
            print("make-art: out of date (run python3 scripts/make-art): " + ", ".join(stale),
                  file=sys.stderr)
            return 1
        return 0
    ART.mkdir(parents=True, exist_ok=True)
    for p, text in files.items():
        p.write_text(text, encoding="utf-8")
    for p in leftovers:
        p.unlink()
    print(f"make-art: wrote {len(files) - 1} drawings and {SOUNDS.relative_to(ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
