"""The one palette of the game's art. Change a colour here and run the generator again."""

# Outlines: a soft dark plum rather than black, the same width everywhere (in pixels at 100
# per world unit, so pickups, hero and effects share one line weight on screen).
INK = "#2e2342"
OUTLINE = 3.5
# The pale rim around pickups and hazards that keeps them readable on the night sky.
HALO = "#fffaf0"
HALO_WIDTH = 2.5

WHITE = "#ffffff"
SHINE = "#ffffff"

GOLD = "#ffcc2e"
GOLD_LIGHT = "#fff1a6"
GOLD_DARK = "#f29e12"
GOLD_DEEP = "#c46a0c"

GREEN = "#4fc46a"
GREEN_LIGHT = "#b4f0bf"
GREEN_DARK = "#2b8c4c"

RED = "#f2474f"
RED_LIGHT = "#ff8f8c"
RED_DARK = "#b3283b"

BLUE = "#3f9ff2"
BLUE_LIGHT = "#a6d8ff"
BLUE_DARK = "#2560b8"

ORANGE = "#ff9a2e"
ORANGE_LIGHT = "#ffd08a"
ORANGE_DARK = "#d9631a"

PURPLE = "#8b5fd8"
PURPLE_LIGHT = "#c8b0f5"
PURPLE_DARK = "#573a9e"

TEAL = "#2ec4b6"
PINK = "#ff7eb6"

STEEL = "#cdd6e0"
STEEL_LIGHT = "#f1f5f9"
STEEL_DARK = "#8694a8"

STONE = "#a39a93"
STONE_LIGHT = "#cdc5be"
STONE_DARK = "#6f6661"

BOMB = "#3a3548"
BOMB_LIGHT = "#8f88ab"
BOMB_GLOW = "#ffa040"

STORM = "#767b97"
STORM_LIGHT = "#a5aac4"
STORM_DARK = "#585c78"

ICE = "#c6efff"
ICE_LIGHT = "#f2fcff"
ICE_DARK = "#6ec2ea"

FLAME = "#ffb12e"
FLAME_CORE = "#fff0a0"
FLAME_EDGE = "#ff5a2a"

SMOKE = "#e9e6f0"
SMOKE_DARK = "#b7b1c4"

# The hero.
SKIN = "#ffd2ad"
SKIN_SHADE = "#f0a883"
CHEEK = "#ff9a8e"
HAIR = "#7a4126"
HAIR_LIGHT = "#a35c34"
PANTS = "#3d4ea8"
PANTS_DARK = "#2c3a80"
GLOVE = "#ffffff"
SHOE = "#e5483f"
SOLE = "#fff4e6"
SOOT = "#4b4656"
SOOT_LIGHT = "#78728a"

# Faces.
EYE = "#2e2342"
EYE_WHITE = "#ffffff"
MOUTH = "#9c2f45"
TONGUE = "#ff7c86"

# Scenery, by theme: sky top and bottom, hills back and front.
SKY = {
    "day": ["#8fd3ff", "#bfe6ff", "#e8f8ff"],  # the top matches the camera's clear colour
    "dusk": ["#4a3f8f", "#a05a9e", "#ff9d86", "#ffc98f"],
    "night": ["#0e1638", "#1c2858", "#34407a"],
}
HILLS = {
    "day": ["#9fdc8a", "#6cbf5c", "#4c9e48"],
    "dusk": ["#b7739c", "#7d4b85", "#5b3670"],
    "night": ["#33427a", "#23305f", "#172147"],
}
GRASS = "#62c250"
GRASS_LIGHT = "#9be27f"
GRASS_DARK = "#3b8f3c"
SOIL = "#b57a4c"
SOIL_DARK = "#8d5a36"
SOIL_LIGHT = "#cf9a6a"
CLOUD = "#ffffff"
CLOUD_SHADE = "#dfe7fb"

# The user interface: white labels sit on these, so they stay dark enough to read.
UI_BOX = "#2a3370"
UI_BOX_TOP = "#36418a"
UI_BOX_EDGE = "#5f70d6"
UI_PANEL = "#1f2657"
UI_PANEL_EDGE = "#7483e0"
UI_PLAY = "#3fae52"
UI_PLAY_DARK = "#2a7f3f"
UI_PLAY_LIGHT = "#7fd88a"
UI_VIDEO = "#f0802c"
UI_VIDEO_DARK = "#b85318"
UI_VIDEO_LIGHT = "#ffb877"
UI_KEY = "#8b5fd8"
UI_KEY_DARK = "#5d3ba3"
UI_KEY_LIGHT = "#bda2f2"
UI_CLOSE = "#d9454f"
UI_CLOSE_DARK = "#9c2837"
UI_CLOSE_LIGHT = "#f58a8d"
UI_RESUME = "#3a8ce6"
UI_RESUME_DARK = "#2459a8"
UI_RESUME_LIGHT = "#8cc4ff"
UI_TAB = "#4a58b8"
UI_TAB_DARK = "#2f3a85"
UI_TAB_LIGHT = "#8390e6"
