"""The ten stomp boxes, one compact die-cast pedal each, in PedalType order.

Every pedal carries as many knobs as its editor page has dials, an LED, a
footswitch and its short name.
"""

from parts import brushed, dropShadow, knob, led, screw
from svgkit import Svg, darker, fmt, lighter, mix, polar, roundedRectPath

WIDTH = 260
HEIGHT = 360


class Pedal:
    def __init__(self, fileName, name, colour, ink, knobStyle, captions, footswitch,
                 flake=0.0, band=None, bandInk=None, ledColour="#ff2a2a"):
        self.fileName = fileName
        self.name = name
        self.colour = colour
        self.ink = ink
        self.knobStyle = knobStyle
        self.captions = captions
        self.footswitch = footswitch
        self.flake = flake
        self.band = band
        self.bandInk = bandInk
        self.ledColour = ledColour


PEDALS = [
    Pedal("comp", "COMP", "#1f5db4", "#f4f6fa", "black",
          ["THRESHOLD", "RATIO", "ATTACK", "MAKEUP", "MIX"], "treadle"),
    Pedal("drive", "DRIVE", "#e8b21c", "#1d1506", "black",
          ["DRIVE", "TONE", "LEVEL", "MIX"], "treadle"),
    Pedal("fuzz", "FUZZ", "#a8101b", "#f6efe0", "cream",
          ["SUSTAIN", "TONE", "LEVEL", "MIX"], "stomp", flake=0.5),
    Pedal("chorus", "CHORUS", "#8fc9e6", "#0f2633", "white",
          ["RATE", "DEPTH", "MIX"], "treadle", band="#f2f6f8", bandInk="#405a67"),
    Pedal("phaser", "PHASER", "#ea6a16", "#1c0d04", "black",
          ["RATE", "DEPTH", "FEEDBACK", "MIX"], "stomp"),
    Pedal("tremolo", "TREMOLO", "#1f8a4c", "#f1f7f2", "chrome",
          ["RATE", "DEPTH"], "treadle", ledColour="#ffb020"),
    Pedal("delay", "DELAY", "#ddd4bd", "#1d1a14", "black",
          ["TIME", "FEEDBACK", "TONE", "MIX"], "treadle", band="#23272b", bandInk="#ddd4bd",
          ledColour="#35d06a"),
    Pedal("reverb", "REVERB", "#3a1d5e", "#f0e8ff", "white",
          ["SIZE", "DAMPING", "MIX"], "stomp", flake=0.55, ledColour="#4aa8ff"),
    Pedal("bass_comp", "BASS COMP", "#0f8f8c", "#f0fbfa", "black",
          ["THRESHOLD", "RATIO", "ATTACK", "MAKEUP", "MIX"], "stomp", band="#0b2d33", bandInk="#46d8d0"),
    Pedal("bass_drive", "BASS DRIVE", "#2a2a2c", "#ff8a2a", "amber",
          ["DRIVE", "TONE", "LEVEL", "BLEND"], "stomp", flake=0.25),
]


def knobLayout(count):
    """Centres, radius and caption offset of the knobs for a pedal with
    `count` dials: one row for up to four, three over two for five."""
    c = WIDTH / 2
    if count == 2:
        return [(c - 52, 80), (c + 52, 80)], 27
    if count == 3:
        return [(c - 66, 78), (c, 78), (c + 66, 78)], 23
    if count == 4:
        return [(c - 75, 80), (c - 25, 80), (c + 25, 80), (c + 75, 80)], 19
    return [(c - 64, 62), (c, 62), (c + 64, 62), (c - 32, 122), (c + 32, 122)], 18


def draw(p):
    svg = Svg(WIDTH, HEIGHT)
    x0, y0, w, h, lip, corner = 18, 12, 224, 318, 15, 20
    base = p.colour

    # Floor shadow and side jacks.
    svg.rect(x0 + 6, y0 + h + lip - 16, w - 12, 22, "#000000", rx=11, opacity=0.55,
             extra=' filter="%s"' % svg.blur(7))
    for jx, sign in ((x0 - 6, -1), (x0 + w - 2, 1)):
        svg.rect(jx, 108, 8, 26, svg.linear([(0, "#f4f4f2"), (0.5, "#8b8d8f"), (1, "#3a3b3c")]), rx=2)
        svg.rect(jx + (1 if sign < 0 else 3), 112, 4, 18, "#202020", rx=1, opacity=0.6)

    # Body: the front lip first, then the top face over it.
    svg.path(roundedRectPath(x0, y0 + lip, w, h, corner),
             svg.linear([(0, darker(base, 0.35)), (0.92, darker(base, 0.5)), (1, darker(base, 0.75))]))
    svg.path(roundedRectPath(x0 + 2, y0 + h + lip - 20, w - 4, 18, 10),
             svg.linear([(0, darker(base, 0.2)), (1, darker(base, 0.6))]))
    face = roundedRectPath(x0, y0, w, h, corner)
    svg.path(face, svg.linear([(0, lighter(base, 0.16)), (0.5, base), (1, darker(base, 0.18))]))
    if p.flake:
        svg.path(face, "#808080", extra=' filter="%s"' % svg.sparkle(0.7, 11, p.flake))
    svg.path(face, svg.radial([(0, "#ffffff", 0.32), (0.5, "#ffffff", 0.06), (1, "#ffffff", 0)],
                              cx=0.3, cy=0.12, r=0.7))
    svg.path(roundedRectPath(x0 + 1.5, y0 + 1.5, w - 3, h - 3, corner - 1.5), "none",
             stroke=svg.linear([(0, "#ffffff", 0.65), (0.5, "#ffffff", 0.08), (1, "#000000", 0.4)]), sw=3)

    # Optional contrasting band behind the name.
    nameY = 200 if len(p.captions) == 5 else 182
    if p.band:
        svg.rect(x0 + 10, nameY - 34, w - 20, 46, p.band, rx=6)
        svg.rect(x0 + 10, nameY - 34, w - 20, 46, "none", rx=6,
                 stroke=svg.linear([(0, "#000000", 0.35), (1, "#ffffff", 0.3)]), sw=1.5)

    # Knobs with their captions.
    centres, r = knobLayout(len(p.captions))
    captionSize = 8.5 if len(p.captions) >= 4 else 10
    for i, ((cx, cy), caption) in enumerate(zip(centres, p.captions)):
        knob(svg, cx, cy, r, p.knobStyle, angle=-60 + 37 * ((i * 3) % 5))
        svg.label(cx, cy + r + captionSize + 7, caption, captionSize, p.ink, spacing=0.4)

    # LED between the top screws, above the knobs.
    led(svg, WIDTH / 2, 31 if len(p.captions) != 5 else 30, 5, p.ledColour)

    # The name, pressed into the paint: a dark offset under the ink.
    size = min(40.0, 178.0 / (0.8 * len(p.name)))
    nameInk = p.bandInk if p.band else p.ink
    svg.label(WIDTH / 2 + 1, nameY + 1.5, p.name, size, "#000000", spacing=1.5, extra=' opacity="0.35"')
    svg.label(WIDTH / 2, nameY, p.name, size, nameInk, spacing=1.5)

    if p.footswitch == "treadle":
        treadle(svg, x0, y0, w, h, base, p.ink)
    else:
        stomp(svg, x0, y0, w, h, base, p.ink)

    return svg


def treadle(svg, x0, y0, w, h, base, ink):
    """The rubber-covered switch plate that runs across the lower half."""
    tx, ty, tw, th = x0 + 14, y0 + 200, w - 28, h - 212
    svg.rect(tx + 3, ty + 6, tw, th, "#000000", rx=10, opacity=0.5, extra=' filter="%s"' % svg.blur(4))
    svg.rect(tx, ty, tw, th, svg.linear([(0, lighter(base, 0.1)), (1, darker(base, 0.3))]), rx=10)
    svg.rect(tx + 7, ty + 8, tw - 14, th - 26, svg.linear([(0, "#3a3a3a"), (0.15, "#222222"), (1, "#0d0d0d")]), rx=6)
    for i in range(9):
        yy = ty + 16 + i * (th - 42) / 8
        svg.line(tx + 14, yy, tx + tw - 14, yy, "#000000", sw=2.4, opacity=0.75)
        svg.line(tx + 14, yy + 1.6, tx + tw - 14, yy + 1.6, "#5a5a5a", sw=0.9, opacity=0.6)
    svg.rect(tx + 7, ty + 8, tw - 14, th - 26, "none", rx=6,
             stroke=svg.linear([(0, "#ffffff", 0.25), (1, "#000000", 0.4)]), sw=1.2)
    svg.rect(tx, ty, tw, 5, "#ffffff", rx=3, opacity=0.25)
    screw(svg, x0 + w / 2, ty + th - 9, 6, metal="#c7c5bf", slot=20)
    svg.label(x0 + w / 2 + 34, ty + th - 5.5, "ON / OFF", 7, ink, spacing=0.6, extra=' opacity="0.7"')


def stomp(svg, x0, y0, w, h, base, ink):
    """A chrome latching footswitch on a recessed panel."""
    cx, cy = x0 + w / 2, y0 + 262
    svg.rect(x0 + 22, y0 + 212, w - 44, h - 222, svg.linear([(0, darker(base, 0.28)), (1, darker(base, 0.08))]),
             rx=14)
    svg.rect(x0 + 22, y0 + 212, w - 44, h - 222, "none", rx=14,
             stroke=svg.linear([(0, "#000000", 0.45), (1, "#ffffff", 0.25)]), sw=2)
    brushed(svg, x0 + 22, y0 + 212, w - 44, h - 222, seed=5, strength=0.25, rx=14)
    dropShadow(svg, cx + 5, cy + 9, 32, 30, opacity=0.55)
    # Hex nut, threaded collar and the cap.
    nut = [polar(cx, cy, 30, i * 60) for i in range(6)]
    svg.path("M" + " L".join("%s,%s" % (fmt(a), fmt(b)) for a, b in nut) + " Z",
             svg.linear([(0, "#f6f6f4"), (0.4, "#a4a6a8"), (0.7, "#5e6062"), (1, "#2c2d2e")], 0, 0, 1, 1))
    svg.circle(cx, cy, 22, svg.linear([(0, "#404244"), (1, "#e8e9ea")], 0, 0, 1, 1))
    svg.circle(cx, cy, 19, "none", stroke="#2b2c2d", sw=1.5, extra=' stroke-dasharray="2 2"')
    svg.circle(cx, cy, 16, svg.radial([(0, "#ffffff"), (0.35, "#d9dadb"), (0.75, "#8e9092"), (1, "#505254")],
                                      cx=0.38, cy=0.32, r=0.7))
    svg.ellipse(cx - 5, cy - 6, 6, 3.5, "#ffffff", opacity=0.8)
    svg.label(cx, y0 + h - 14, "BYPASS", 7, mix(ink, base, 0.2), spacing=1.2, extra=' opacity="0.8"')


def drawAll():
    return [(p.fileName, draw(p)) for p in PEDALS]
