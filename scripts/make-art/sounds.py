"""The game's sounds as a SoundBank (docs/sdl-backend.md): short chiptune phrases that loop for
the music, and synthesised effects, one per clip of assets/data/audio.json.

Music is written as chords per bar plus a hand-written lead; bass, arpeggio and drums follow
from the chords. Peak volumes of the tracks that sound together stay under 1 so nothing
clips.
"""

import json

# Notes ------------------------------------------------------------------------------------

PLUCK = {"attack": 0.005, "decay": 0.08, "sustain": 0.55, "release": 0.04}
SOFT = {"attack": 0.03, "decay": 0.1, "sustain": 0.7, "release": 0.12}
BELL = {"attack": 0.002, "decay": 0.12, "sustain": 0.35, "release": 0.3}


def tone(pitch, duration, wave="square", volume=0.3, to=None, envelope=None, rest=0.0):
    note = {"wave": wave}
    note["freq" if isinstance(pitch, (int, float)) else "note"] = pitch
    if to is not None:
        note["to"] = to
    note["duration"] = round(duration, 4)
    note["volume"] = volume
    if envelope:
        note["envelope"] = envelope
    if rest:
        note["rest"] = round(rest, 4)
    return note


def pause(seconds):
    return {"rest": round(seconds, 4)}


def sound(*tracks, repeat=False):
    entry = {"repeat": True} if repeat else {}
    if len(tracks) == 1:
        entry["notes"] = tracks[0]
    else:
        entry["tracks"] = list(tracks)
    return entry


# Music ------------------------------------------------------------------------------------

NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]


def shift(note, semitones):
    """A note name moved by semitones ("C3" + 7 is "G3")."""
    name, octave = note[:-1], int(note[-1])
    index = NAMES.index(name) + semitones
    return f"{NAMES[index % 12]}{octave + index // 12}"


CHORDS = {"maj": (0, 4, 7), "min": (0, 3, 7), "maj7": (0, 4, 7, 11), "min7": (0, 3, 7, 10),
          "dom": (0, 4, 7, 10)}


def chord_tones(chord, octave):
    root, kind = chord.split(":")
    return [shift(f"{root}{octave}", i) for i in CHORDS[kind]]


class Song:
    def __init__(self, bpm, chords, beats_per_bar=4):
        self.beat = 60.0 / bpm
        self.chords = chords
        self.bar = beats_per_bar

    def line(self, text, wave, volume, envelope, legato=0.85, octave_shift=0):
        """A melody: "E5:.5 G5:.5 -:1" is E5 and G5 for half a beat each, then a beat's rest."""
        notes = []
        for token in text.split():
            pitch, beats = token.split(":")
            length = float(beats) * self.beat
            if pitch == "-":
                notes.append(pause(length))
            else:
                if octave_shift:
                    pitch = shift(pitch, 12 * octave_shift)
                held = round(length * legato, 4)
                # The rest takes what the rounded note leaves, so bars add up exactly and the
                # tracks of a loop stay in step.
                notes.append(tone(pitch, held, wave, volume, envelope=envelope,
                                  rest=length - held))
        return notes

    def pattern(self, make):
        """One bar of notes per chord, from `make(chord)` -> [(pitch or None, beats)]."""
        text = []
        for chord in self.chords:
            text += [f"{p or '-'}:{b}" for p, b in make(chord)]
        return " ".join(text)

    def bass(self, octave, wave="triangle", volume=0.3, style="walk"):
        def walk(chord):
            root, third, fifth = chord_tones(chord, octave)[:3]
            if style == "drive":
                return [(root, 0.5), (root, 0.5), (shift(root, 12), 0.5), (root, 0.5)] * 2
            if style == "long":
                return [(root, 2), (fifth, 2)]
            return [(root, 1), (fifth, 1), (shift(root, 12), 1), (fifth, 1)]
        return self.line(self.pattern(walk), wave, volume, PLUCK, legato=0.9)

    def arpeggio(self, octave, wave, volume, step=0.5, envelope=PLUCK):
        def arp(chord):
            tones = chord_tones(chord, octave)
            order = tones + [shift(tones[0], 12)] + tones[1:][::-1]
            count = int(self.bar / step)
            return [(order[i % len(order)], step) for i in range(count)]
        return self.line(self.pattern(arp), wave, volume, envelope, legato=0.7)

    def drums(self, hits, volume=1.0):
        """One bar of drum slots repeated for every chord: k kick, s snare, h hat, . nothing;
        each slot is an eighth."""
        notes = []
        slot = self.beat / 2
        for _ in self.chords:
            for hit in hits:
                if hit == ".":
                    notes.append(pause(slot))
                    continue
                note = DRUMS[hit](volume)
                note["rest"] = round(slot - note["duration"], 4)
                notes.append(note)
        return notes


DRUMS = {
    "k": lambda v: tone(150, 0.12, "sine", round(0.3 * v, 3), to=45,
                        envelope={"attack": 0.002, "decay": 0.06, "sustain": 0.5,
                                  "release": 0.05}),
    "s": lambda v: tone(6000, 0.1, "noise", round(0.12 * v, 3), to=3000,
                        envelope={"attack": 0.001, "decay": 0.04, "sustain": 0.3,
                                  "release": 0.05}),
    "h": lambda v: tone(16000, 0.03, "noise", round(0.05 * v, 3),
                        envelope={"attack": 0.001, "decay": 0.01, "sustain": 0.4,
                                  "release": 0.015}),
}


def music_day():
    """Cheerful: C, G, Am, F at a skipping 120 bpm."""
    song = Song(120, ["C:maj", "G:maj", "A:min", "F:maj", "C:maj", "G:maj", "A:min", "G:maj"])
    lead = song.line(
        "E5:.5 G5:.5 C6:1 B5:.5 A5:.5 G5:1 "
        "D5:.5 G5:.5 B5:1 A5:.5 G5:.5 D5:1 "
        "C5:.5 E5:.5 A5:1 G5:.5 E5:.5 C5:1 "
        "F5:.5 A5:.5 C6:.5 A5:.5 G5:2 "
        "E5:.5 G5:.5 C6:.5 E6:.5 D6:1 C6:1 "
        "B5:.5 G5:.5 D5:.5 G5:.5 B5:1 D6:1 "
        "C6:.5 B5:.5 A5:1 E5:.5 A5:.5 C6:1 "
        "A5:.5 G5:.5 F5:.5 D5:.5 B4:1 D5:1", "square", 0.15, PLUCK)
    return sound(lead, song.arpeggio(4, "square", 0.06), song.bass(2),
                 song.drums("khshkhsh", 0.9), repeat=True)


def music_clouds():
    """Airy: soft triangle lead over sine arpeggios of seventh chords, 100 bpm."""
    song = Song(100, ["F:maj7", "E:min7", "D:min7", "C:maj7",
                      "F:maj7", "E:min7", "D:min7", "G:dom"])
    lead = song.line(
        "A5:1.5 G5:.5 E5:1 C5:1 B4:1.5 D5:.5 G5:2 "
        "F5:1.5 E5:.5 D5:1 A4:1 E5:1 G5:1 B5:2 "
        "C6:1.5 A5:.5 G5:1 E5:1 D5:1.5 E5:.5 G5:1 B5:1 "
        "A5:1.5 G5:.5 F5:1 D5:1 D5:1 B4:1 G4:2", "triangle", 0.26, SOFT, legato=0.95)
    return sound(lead, song.arpeggio(4, "sine", 0.14, envelope=SOFT),
                 song.bass(3, "sine", 0.26, style="long"),
                 song.drums(".h.h.h.h", 0.8), repeat=True)


def music_storm():
    """Tense: A minor, driving eighths in the bass, 150 bpm."""
    song = Song(150, ["A:min", "F:maj", "G:maj", "E:maj", "A:min", "F:maj", "D:min", "E:maj"])
    lead = song.line(
        "A4:.5 C5:.5 E5:.5 A5:.5 G#5:.5 A5:.5 E5:1 "
        "F5:.5 E5:.5 C5:.5 A4:.5 C5:.5 F5:.5 E5:1 "
        "D5:.5 G5:.5 B5:.5 D6:.5 C6:.5 B5:.5 G5:1 "
        "G#5:.5 B5:.5 E6:.5 D6:.5 B5:.5 G#5:.5 E5:1 "
        "A5:.25 A5:.25 -:.5 E5:.5 A5:.5 C6:1 B5:1 "
        "A5:.5 F5:.5 C5:.5 F5:.5 A5:1 C6:1 "
        "D6:.5 C6:.5 A5:.5 F5:.5 D5:1 F5:1 "
        "E5:.5 G#5:.5 B5:.5 D6:.5 E6:2", "square", 0.14, PLUCK, legato=0.7)
    return sound(lead, song.arpeggio(3, "square", 0.05, step=0.25), song.bass(2, "triangle",
                 0.28, style="drive"), song.drums("k.k.k.k.", 0.9), song.drums("..s.h.s.", 1.0),
                 repeat=True)


def music_menu():
    """Calm: a slow sine melody over triangle arpeggios, 80 bpm, no drums."""
    song = Song(80, ["C:maj", "A:min", "F:maj", "G:maj", "C:maj", "A:min", "F:maj", "G:maj"])
    lead = song.line(
        "G4:1 C5:1 E5:2 E5:1 D5:1 C5:2 A4:1 C5:1 F5:1.5 E5:.5 D5:3 -:1 "
        "G4:1 C5:1 E5:1 G5:1 A5:2 G5:1 E5:1 F5:1 E5:1 D5:1 C5:1 D5:2 B4:1 -:1",
        "sine", 0.3, SOFT, legato=0.95)
    return sound(lead, song.arpeggio(4, "triangle", 0.16, step=1, envelope=SOFT),
                 song.bass(3, "sine", 0.28, style="long"), repeat=True)


# Effects ----------------------------------------------------------------------------------

def sfx_coin():
    return sound([tone("B5", 0.06, volume=0.25, envelope=PLUCK),
                  tone("E6", 0.17, volume=0.25, envelope=BELL)])


def sfx_dollar():
    return sound([tone("E6", 0.06, volume=0.22, envelope=PLUCK),
                  tone("G#6", 0.06, volume=0.22, envelope=PLUCK),
                  tone("B6", 0.22, volume=0.22, envelope=BELL)],
                 [tone("E5", 0.34, "triangle", 0.3, envelope=BELL)])


def sfx_golden():
    arp = ["C6", "E6", "G6", "C7"]
    return sound([tone(n, 0.07, volume=0.2, envelope=PLUCK) for n in arp[:-1]]
                 + [tone("C7", 0.28, volume=0.2, envelope=BELL)],
                 [pause(0.035)] + [tone(n, 0.07, "sine", 0.22, envelope=PLUCK)
                                   for n in arp[:-1]]
                 + [tone("G7", 0.25, "sine", 0.2, envelope=BELL)],
                 [tone("C5", 0.48, "triangle", 0.25, envelope=BELL)])


def sfx_spring():
    return sound([tone(180, 0.3, volume=0.2, to=900, envelope=SOFT), pause(0.02),
                  tone(700, 0.06, volume=0.12, to=950, envelope=PLUCK)],
                 [tone(120, 0.32, "triangle", 0.3, to=640, envelope=SOFT)])


def sfx_parachute():
    return sound([tone(900, 0.5, "noise", 0.3, to=4000,
                       envelope={"attack": 0.18, "decay": 0.1, "sustain": 0.7,
                                 "release": 0.22})])


def sfx_rocket():
    return sound([tone(4000, 0.8, "noise", 0.35, to=900,
                       envelope={"attack": 0.02, "decay": 0.15, "sustain": 0.75,
                                 "release": 0.3})],
                 [tone(55, 0.75, "square", 0.12, to=110, envelope=SOFT)])


def sfx_magnet():
    return sound([tone(98, 0.48, "square", 0.12, to=117, envelope=SOFT)],
                 [tone(196, 0.48, "sine", 0.3, to=294, envelope=SOFT)])


def sfx_extinguisher():
    return sound([tone(18000, 0.5, "noise", 0.3,
                       envelope={"attack": 0.01, "decay": 0.1, "sustain": 0.6,
                                 "release": 0.2})])


def sfx_bomb():
    return sound([tone(900, 0.9, "noise", 0.55, to=60,
                       envelope={"attack": 0.002, "decay": 0.25, "sustain": 0.45,
                                 "release": 0.45})],
                 [tone(90, 0.7, "sine", 0.4, to=30,
                       envelope={"attack": 0.002, "decay": 0.2, "sustain": 0.5,
                                 "release": 0.3})])


def sfx_rock():
    return sound([tone(140, 0.28, "sine", 0.5, to=50,
                       envelope={"attack": 0.002, "decay": 0.1, "sustain": 0.4,
                                 "release": 0.12})],
                 [tone(420, 0.16, "noise", 0.25, to=150,
                       envelope={"attack": 0.001, "decay": 0.05, "sustain": 0.3,
                                 "release": 0.08})])


def fanfare(lead, harmony, step, last, volume=0.2):
    """Quick notes then a held one, a third below in a second voice."""
    def voice(notes, wave, v):
        return ([tone(n, step * 0.9, wave, v, envelope=PLUCK, rest=step * 0.1)
                 for n in notes[:-1]] + [tone(notes[-1], last, wave, v, envelope=BELL)])
    return [voice(lead, "square", volume), voice(harmony, "triangle", volume * 1.3)]


def sfx_line():
    tracks = fanfare(["G5", "C6", "E6", "G6", "E6", "G6"], ["E5", "G5", "C6", "E6", "C6", "E6"],
                     0.1, 0.48)
    return sound(*tracks, [tone("C4", 0.95, "triangle", 0.25, envelope=SOFT)])


def sfx_finish_a():
    tracks = fanfare(["C6", "E6", "G6", "C7", "G6", "C7"], ["G5", "C6", "E6", "G6", "E6", "G6"],
                     0.12, 0.8)
    return sound(*tracks, [tone("C3", 0.7, "triangle", 0.25, envelope=PLUCK),
                           tone("G2", 0.7, "triangle", 0.25, envelope=SOFT)])


def sfx_finish_b():
    tracks = fanfare(["G5", "A5", "B5", "D6", "G6", "D6", "G6"],
                     ["D5", "F#5", "G5", "B5", "D6", "B5", "D6"], 0.11, 0.72)
    return sound(*tracks, [tone("G2", 1.4, "triangle", 0.25, envelope=SOFT)])


def sfx_start_falling_a():
    return sound([tone("E5", 0.18, volume=0.2, envelope=PLUCK, rest=0.02),
                  tone("C5", 0.36, volume=0.2, to="A4", envelope=SOFT)])


def sfx_start_falling_b():
    return sound([tone(880, 0.24, "triangle", 0.35, to=620, envelope=PLUCK, rest=0.02),
                  tone(660, 0.32, "triangle", 0.35, to=330, envelope=SOFT)])


def sfx_falling_a():
    return sound([tone(2000, 1.15, "sine", 0.35, to=380, envelope=SOFT)])


def sfx_falling_b():
    return sound([tone(1600, 1.15, "triangle", 0.35, to=300, envelope=SOFT)],
                 [tone(2500, 1.15, "noise", 0.08, to=800, envelope=SOFT)])


def sfx_save_me():
    bells = ["E6", "G#6", "B6", "E7"]
    return sound([tone(n, 0.14, "sine", 0.35, envelope=BELL, rest=0.01) for n in bells[:-1]]
                 + [tone("E7", 0.5, "sine", 0.35, envelope=BELL)],
                 [tone(n, 0.14, "triangle", 0.2, envelope=BELL, rest=0.01) for n in
                  ["E5", "G#5", "B5"]] + [tone("E6", 0.5, "triangle", 0.2, envelope=BELL)])


def sfx_count_up():
    ticks = ["C6", "D6", "E6", "F6", "G6", "A6", "B6", "C7"]
    return sound([tone(n, 0.025, volume=0.18, envelope={"attack": 0.001, "decay": 0.01,
                                                         "sustain": 0.6, "release": 0.01},
                       rest=0.075) for n in ticks])


def sfx_button():
    return sound([tone(1300, 0.04, volume=0.2, to=800, envelope={"attack": 0.001,
                                                                  "decay": 0.015,
                                                                  "sustain": 0.5,
                                                                  "release": 0.02})],
                 [tone(9000, 0.02, "noise", 0.08, envelope={"attack": 0.001, "decay": 0.005,
                                                             "sustain": 0.5,
                                                             "release": 0.01})])


def sfx_finish_build():
    rise = [tone(n, 0.1, "triangle", 0.3, envelope=PLUCK) for n in ["C5", "E5", "G5"]]
    return sound(rise + [tone("C6", 0.85, "triangle", 0.3, envelope=BELL)],
                 [pause(0.3), tone("E6", 0.85, "square", 0.12, envelope=BELL)],
                 [pause(0.3), tone("G6", 0.85, "sine", 0.25, envelope=BELL)])


SOUNDS = {name: make for name, make in globals().items()
          if name.startswith(("music_", "sfx_")) and callable(make)}


# The bank file ----------------------------------------------------------------------------

def length(entry):
    tracks = entry.get("tracks") or [entry["notes"]]
    return max(sum(n.get("duration", 0) + n.get("rest", 0) for n in t) for t in tracks)


def bank_json(clips):
    """The bank for these clips (id to length): one line per note, so a diff shows which
    note changed."""
    missing = sorted(set(clips) - set(SOUNDS))
    unused = sorted(set(SOUNDS) - set(clips))
    if missing or unused:
        raise SystemExit(f"make-art: no sound for {missing}; sounds of no clip {unused}")
    lines = ["{"]
    for i, clip in enumerate(clips):
        entry = SOUNDS[clip]()
        if not entry.get("repeat") and length(entry) > clips[clip] + 1e-6:
            raise SystemExit(f"make-art: {clip} lasts {length(entry):.3f} s, its clip "
                             f"{clips[clip]} s")
        tracks = entry.get("tracks") or [entry["notes"]]
        head = {"repeat": True} if entry.get("repeat") else {}
        key = "tracks" if "tracks" in entry else "notes"
        opening = json.dumps(head)[:-1] + (", " if head else "") + f'"{key}": ['
        lines.append(f'  "{clip}": {opening}')
        rendered = []
        for t in tracks:
            notes = ",\n".join(f"      {json.dumps(n)}" for n in t)
            rendered.append(f"    [\n{notes}\n    ]" if key == "tracks" else notes)
        lines.append(",\n".join(rendered))
        lines.append("  ] }" + ("," if i < len(clips) - 1 else ""))
    lines.append("}")
    return "\n".join(lines) + "\n"
