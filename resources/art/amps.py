"""The seven amplifiers, in AmpModel order.

Combos and bass rigs are drawn on a transparent background; the two guitar
stacks stand in a dark studio and become JPEGs.
"""

from cabinet import (badge, box, caster, corner, foot, grille, panelPlate, perforatedGrille, sideHandle,
                     strapHandle)
from parts import jack, jewel, knob, led, screw, toggle
from svgkit import Svg, roundedRectPath


def floorShadow(svg, cx, y, halfWidth, opacity=0.65):
    svg.ellipse(cx, y, halfWidth, 26, "#000000", opacity=opacity, extra=' filter="%s"' % svg.blur(16))
    svg.ellipse(cx, y - 4, halfWidth * 0.92, 9, "#000000", opacity=0.8, extra=' filter="%s"' % svg.blur(5))


def knobRow(svg, x0, x1, cy, count, r, style, tickColour, angles=None, ticks=11):
    step = (x1 - x0) / (count - 1) if count > 1 else 0
    for i in range(count):
        angle = angles[i % len(angles)] if angles else -60 + (i * 47) % 150
        knob(svg, x0 + i * step, cy, r, style, angle=angle, ticks=ticks, tickColour=tickColour)


def studio(svg, floorY):
    """A dark studio: a warm wall with a soft spot behind the amp and a floor."""
    w, h = svg.width, svg.height
    svg.rect(0, 0, w, h, svg.linear([(0, "#221e1b"), (1, "#0e0d0c")]))
    svg.rect(0, 0, w, floorY, svg.radial([(0, "#5a4a3b", 0.55), (0.55, "#3a3027", 0.2), (1, "#000000", 0)],
                                         cx=0.5, cy=0.42, r=0.6))
    # Acoustic panels on the wall, barely lit.
    for i in range(7):
        px = 40 + i * (w - 80) / 7
        svg.rect(px + 6, 60, (w - 80) / 7 - 12, floorY - 140, "#000000", rx=6, opacity=0.16)
        svg.rect(px + 6, 60, (w - 80) / 7 - 12, 2, "#ffffff", opacity=0.03)
    svg.rect(0, floorY, w, h - floorY, svg.linear([(0, "#1d1916"), (0.3, "#141210"), (1, "#070606")]))
    for i in range(12):
        yy = floorY + (h - floorY) * (i / 12.0) ** 1.6
        svg.line(0, yy, w, yy, "#000000", sw=1.2, opacity=0.25)
    svg.rect(0, floorY - 2, w, 4, "#000000", opacity=0.5, extra=' filter="%s"' % svg.blur(2))
    svg.rect(0, 0, w, h, svg.radial([(0, "#000000", 0), (0.7, "#000000", 0.15), (1, "#000000", 0.7)], r=0.75))


def velvetClean():
    """A wide silver-and-black 2x12 combo with a brushed top panel."""
    svg = Svg(1500, 880)
    x, y, w, h, dx, dy = 80, 190, 1270, 610, 90, -62
    floorShadow(svg, x + w / 2 + 40, y + h + 22, w * 0.55)
    foot(svg, x + 50, y + h - 6, 80, 26)
    foot(svg, x + w - 130, y + h - 6, 80, 26)
    box(svg, x, y, w, h, dx, dy, "blackLevant", radius=16)
    strapHandle(svg, x + w / 2 + dx / 2, y + dy / 2 + 4, 300)

    panelPlate(svg, x + 28, y + 26, w - 56, 128, "#c5c8ca", brushing=0.35)
    svg.rect(x + 44, y + 38, w - 88, 104, "none", rx=4, stroke="#2b2d2f", sw=2, opacity=0.6)
    for jx in (x + 90, x + 150):
        jack(svg, jx, y + 74, 13)
        jack(svg, jx, y + 118, 13)
    knobRow(svg, x + 250, x + 600, y + 92, 6, 27, "blackSilver", "#2a2c2e", angles=[-20, 30, 0, 60, -45, 15])
    svg.line(x + 650, y + 44, x + 650, y + 140, "#2a2c2e", sw=2, opacity=0.5)
    knobRow(svg, x + 700, x + 1050, y + 92, 6, 27, "blackSilver", "#2a2c2e", angles=[40, -10, 20, -30, 50, 0])
    toggle(svg, x + 1110, y + 100, 11)
    jewel(svg, x + 1180, y + 92, 16, "#ff3b2f")

    gx, gy, gw, gh = x + 28, y + 180, w - 56, h - 206
    grille(svg, gx, gy, gw, gh, "silver",
           [(gx + gw * 0.28, gy + gh * 0.53, gh * 0.44), (gx + gw * 0.72, gy + gh * 0.53, gh * 0.44)],
           piping="#d8d8d4")
    badge(svg, gx + 46, gy + 34, 230, 62, metal="#d6d8da", tilt=-4)
    return svg


def copper65():
    """A small vintage 1x12 combo in a lacquered copper tweed covering."""
    svg = Svg(1250, 1000)
    x, y, w, h, dx, dy = 150, 210, 880, 700, 110, -78
    floorShadow(svg, x + w / 2 + 50, y + h + 20, w * 0.58)
    foot(svg, x + 40, y + h - 6, 64, 24, "#2a1b10")
    foot(svg, x + w - 104, y + h - 6, 64, 24, "#2a1b10")
    box(svg, x, y, w, h, dx, dy, "tweed", radius=24)
    strapHandle(svg, x + w / 2 + dx / 2, y + dy / 2 + 4, 230, leather="#3a2414", caps="#b5895a")

    # Copper control strip across the top of the baffle.
    panelPlate(svg, x + 40, y + 34, w - 80, 110, "#c07a3f", brushing=0.3, seed=8)
    for jx in (x + 90, x + 142):
        jack(svg, jx, y + 89, 13)
    knobRow(svg, x + 250, x + 660, y + 90, 4, 31, "chicken", "#3b220f", angles=[-70, 20, -10, 45], ticks=11)
    jewel(svg, x + 745, y + 89, 17, "#ff3b25")
    toggle(svg, x + 800, y + 96, 10)

    gx, gy, gw, gh = x + 58, y + 176, w - 116, h - 236
    svg.path(roundedRectPath(gx - 18, gy - 18, gw + 36, gh + 36, 18), "#000000", opacity=0.35,
             extra=' filter="%s"' % svg.blur(6))
    grille(svg, gx, gy, gw, gh, "oxblood", [(gx + gw * 0.5, gy + gh * 0.5, gh * 0.44)], radius=14,
           piping="#7a5230")
    badge(svg, gx + gw - 250, gy + 30, 200, 50, metal="#c9a06a", tilt=3)
    return svg


def headUnit(svg, x, y, w, h, dx, dy, kind, plate, knobStyle, knobs, tick, cloth=None, pilot="#ff3b2f",
             diamond=False, vents=False, radius=12, cornerMetal="#c9cbcd"):
    """An amplifier head: covered box, a cloth or metal upper front and a
    control plate along its lower part."""
    box(svg, x, y, w, h, dx, dy, kind, radius=radius)
    upper = h * 0.48
    if cloth:
        grille(svg, x + 22, y + 20, w - 44, upper - 26, cloth, [], radius=6, piping="#e6e0d2")
    elif diamond:
        diamondPlate(svg, x + 22, y + 20, w - 44, upper - 26)
    elif vents:
        svg.rect(x + 22, y + 20, w - 44, upper - 26, "#0c0c0c", rx=6)
        for i in range(9):
            yy = y + 30 + i * (upper - 46) / 8
            svg.rect(x + 34, yy, w - 68, 6, svg.linear([(0, "#5a5d60"), (1, "#1a1b1c")]), rx=3)
    py = y + upper + 8
    ph = h - upper - 28
    panelPlate(svg, x + 22, py, w - 44, ph, plate, brushing=0.3, seed=4)
    cy = py + ph / 2 + 4
    jack(svg, x + 70, cy, 12)
    jack(svg, x + 118, cy, 12)
    knobRow(svg, x + 190, x + w - 190, cy, knobs, min(26, ph * 0.3), knobStyle, tick,
            angles=[-30, 20, 0, 45, -15, 30, -50, 10], ticks=11)
    toggle(svg, x + w - 130, cy + 6, 10)
    jewel(svg, x + w - 70, cy, 14, pilot)
    corner(svg, x, y, 58, False, False, cornerMetal)
    corner(svg, x + w, y, 58, True, False, cornerMetal)


def diamondPlate(svg, x, y, w, h):
    """Tread plate: raised lozenges in alternating directions, screwed on."""
    pid = svg.uid("tread")
    bar = ('<rect x="-5.5" y="-1.6" width="11" height="3.2" rx="1.6" fill="#5d6165"/>'
           '<rect x="-4.8" y="-1.3" width="9.6" height="1.1" rx="0.55" fill="#b4b8bb" opacity="0.75"/>'
           '<rect x="-4.8" y="0.6" width="9.6" height="0.9" rx="0.45" fill="#0c0d0e" opacity="0.6"/>')
    svg.define('<pattern id="%s" patternUnits="userSpaceOnUse" width="20" height="20">'
               '<rect width="20" height="20" fill="#2f3134"/>'
               '<g transform="translate(5 5) rotate(45)">%s</g>'
               '<g transform="translate(15 15) rotate(-45)">%s</g>'
               '</pattern>' % (pid, bar, bar))
    d = roundedRectPath(x, y, w, h, 6)
    svg.rect(x + 2, y + 4, w, h, "#000000", rx=6, opacity=0.5, extra=' filter="%s"' % svg.blur(3))
    svg.path(d, "url(#%s)" % pid)
    svg.path(d, svg.linear([(0, "#ffffff", 0.22), (0.3, "#ffffff", 0.02), (0.6, "#ffffff", 0.12), (1, "#000000", 0.35)],
                           0, 0, 1, 1))
    svg.path(d, "none", stroke="#0a0a0a", sw=3)
    inset = min(14, h / 2)
    for sx in (x + inset, x + w - inset):
        for sy in sorted({y + inset, y + h - inset}):
            screw(svg, sx, sy, min(5, h * 0.16), metal="#9ea2a5")


def cab4x12(svg, x, y, w, h, dx, dy, kind, cloth, piping, cornerMetal, slant=True):
    box(svg, x, y, w, h, dx, dy, kind, radius=12)
    sideHandle(svg, x + w, y + h * 0.42, 26, 46, dx, dy)
    gx, gy, gw, gh = x + 34, y + 34, w - 68, h - 68
    r = gw * 0.205
    speakers = [(gx + gw * 0.27, gy + gh * 0.27, r), (gx + gw * 0.73, gy + gh * 0.27, r),
                (gx + gw * 0.27, gy + gh * 0.73, r), (gx + gw * 0.73, gy + gh * 0.73, r)]
    grille(svg, gx, gy, gw, gh, cloth, speakers, radius=8, piping=piping, sag=0.35 if slant else 0.0)
    for cx, cy, fx, fy in ((x, y, False, False), (x + w, y, True, False), (x, y + h, False, True),
                           (x + w, y + h, True, True)):
        corner(svg, cx, cy, 62, fx, fy, cornerMetal)


def britStack():
    """A gold-panelled head on a 4x12 with basket-weave cloth, in the studio."""
    svg = Svg(1400, 1120)
    floorY = 1030
    studio(svg, floorY - 20)
    x, w, dx, dy = 330, 700, 70, -46
    cabY, cabH = 420, 600
    floorShadow(svg, x + w / 2 + 40, floorY, w * 0.62, opacity=0.8)
    foot(svg, x + 40, cabY + cabH - 8, 70, 22)
    foot(svg, x + w - 110, cabY + cabH - 8, 70, 22)
    cab4x12(svg, x, cabY, w, cabH, dx, dy, "blackLevant", "saltPepper", "#ece6d8", "#b9bbbd")
    badge(svg, x + w / 2 - 100, cabY + 52, 200, 52, metal="#d9b865")
    headY, headH = 150, 262
    svg.rect(x + 8, headY + headH - 4, w - 16, 20, "#000000", opacity=0.6, extra=' filter="%s"' % svg.blur(6))
    headUnit(svg, x - 6, headY, w + 12, headH, dx, dy, "blackLevant", "#d3ab52", "blackGold", 6, "#2a1f08",
             cloth="saltPepper")
    badge(svg, x + w / 2 - 90, headY + 36, 180, 50, metal="#d9b865")
    strapHandle(svg, x + w / 2 + dx / 2, headY + dy / 2 + 4, 220)
    return svg


def nightLead():
    """A dark metal high-gain head on a black 4x12, in the studio."""
    svg = Svg(1400, 1120)
    floorY = 1030
    studio(svg, floorY - 20)
    x, w, dx, dy = 330, 700, 70, -46
    cabY, cabH = 420, 600
    floorShadow(svg, x + w / 2 + 40, floorY, w * 0.62, opacity=0.8)
    foot(svg, x + 40, cabY + cabH - 8, 70, 22)
    foot(svg, x + w - 110, cabY + cabH - 8, 70, 22)
    cab4x12(svg, x, cabY, w, cabH, dx, dy, "blackBronco", "blackMesh", "#55585b", "#8c9093", slant=False)
    diamondPlate(svg, x + 40, cabY + cabH - 70, w - 80, 34)
    badge(svg, x + w / 2 - 100, cabY + 52, 200, 52, metal="#9fa3a6")
    headY, headH = 150, 262
    svg.rect(x + 8, headY + headH - 4, w - 16, 20, "#000000", opacity=0.6, extra=' filter="%s"' % svg.blur(6))
    headUnit(svg, x - 6, headY, w + 12, headH, dx, dy, "blackBronco", "#3b3e41", "chrome", 7, "#b8bcbf",
             diamond=True, pilot="#ff2a1a", cornerMetal="#8c9093")
    badge(svg, x + w / 2 - 90, headY + 36, 180, 50, metal="#a9adb0")
    strapHandle(svg, x + w / 2 + dx / 2, headY + dy / 2 + 4, 220, caps="#7d8184")
    return svg


def ivoryClassA():
    """A cream boutique 1x12 combo with a dark bronze panel and gold piping."""
    svg = Svg(1350, 960)
    x, y, w, h, dx, dy = 130, 200, 1020, 680, 100, -70
    floorShadow(svg, x + w / 2 + 40, y + h + 22, w * 0.56)
    foot(svg, x + 46, y + h - 6, 70, 24, "#1a1510")
    foot(svg, x + w - 116, y + h - 6, 70, 24, "#1a1510")
    box(svg, x, y, w, h, dx, dy, "ivory", radius=22)
    strapHandle(svg, x + w / 2 + dx / 2, y + dy / 2 + 4, 260, leather="#4a2e1c", caps="#c9a96a")

    panelPlate(svg, x + 40, y + 34, w - 80, 116, "#4a3524", brushing=0.25, seed=9)
    svg.rect(x + 52, y + 46, w - 104, 92, "none", rx=4, stroke="#c9a96a", sw=1.5, opacity=0.7)
    jack(svg, x + 100, y + 92, 13)
    knobRow(svg, x + 200, x + 760, y + 92, 6, 28, "cream", "#d9c08a", angles=[-40, 10, 35, -15, 60, 0])
    toggle(svg, x + 830, y + 98, 10)
    jewel(svg, x + 900, y + 92, 16, "#ffb23a")

    gx, gy, gw, gh = x + 44, y + 182, w - 88, h - 228
    grille(svg, gx, gy, gw, gh, "diamond", [(gx + gw * 0.5, gy + gh * 0.52, gh * 0.44)], radius=12,
           piping="#d2b36e")
    badge(svg, gx + gw / 2 - 110, gy + 28, 220, 54, metal="#d8bd82")
    return svg


def deepTube800():
    """A vintage bass head with a silver front on a tall 8x10 with casters."""
    svg = Svg(1200, 1640)
    x, w, dx, dy = 190, 720, 90, -58
    cabY, cabH = 430, 1030
    floorShadow(svg, x + w / 2 + 45, cabY + cabH + 92, w * 0.62)
    caster(svg, x + 90, cabY + cabH - 6, 46)
    caster(svg, x + w - 90, cabY + cabH - 6, 46)
    box(svg, x, cabY, w, cabH, dx, dy, "blackLevant", radius=14)
    sideHandle(svg, x + w, cabY + cabH * 0.3, 28, 52, dx, dy)
    sideHandle(svg, x + w, cabY + cabH * 0.62, 28, 52, dx, dy)
    gx, gy, gw, gh = x + 30, cabY + 30, w - 60, cabH - 60
    r = min(gw * 0.21, gh * 0.116)
    speakers = [(gx + gw * (0.27 if c == 0 else 0.73), gy + gh * (0.125 + 0.25 * row), r)
                for row in range(4) for c in range(2)]
    grille(svg, gx, gy, gw, gh, "blackMesh", speakers, radius=8, piping="#6d6a64")
    svg.rect(gx, gy + gh / 2 - 3, gw, 6, svg.linear([(0, "#a8a49c"), (1, "#4a4742")]), opacity=0.8)
    badge(svg, x + w / 2 - 110, cabY + 58, 220, 56, metal="#c4c0b8")
    for cx, cy, fx, fy in ((x, cabY, False, False), (x + w, cabY, True, False), (x, cabY + cabH, False, True),
                           (x + w, cabY + cabH, True, True)):
        corner(svg, cx, cy, 60, fx, fy)

    headY, headH = 150, 270
    svg.rect(x + 8, headY + headH - 4, w - 16, 20, "#000000", opacity=0.6, extra=' filter="%s"' % svg.blur(6))
    headUnit(svg, x - 8, headY, w + 16, headH, dx, dy, "blackLevant", "#bdbab3", "black", 6, "#1c1c1c",
             vents=True)
    strapHandle(svg, x + w / 2 + dx / 2, headY + dy / 2 + 4, 240)
    return svg


def blueCurrent410():
    """A modern blue-grey bass head on a 4x10 with a perforated grille."""
    svg = Svg(1300, 1340)
    x, w, dx, dy = 200, 820, 90, -56
    cabY, cabH = 430, 800
    floorShadow(svg, x + w / 2 + 45, cabY + cabH + 30, w * 0.6)
    foot(svg, x + 50, cabY + cabH - 8, 90, 28)
    foot(svg, x + w - 140, cabY + cabH - 8, 90, 28)
    box(svg, x, cabY, w, cabH, dx, dy, "carpet", radius=10)
    sideHandle(svg, x + w, cabY + cabH * 0.4, 28, 52, dx, dy)
    gx, gy, gw, gh = x + 28, cabY + 28, w - 56, cabH - 130
    r = gw * 0.2
    speakers = [(gx + gw * 0.26, gy + gh * 0.26, r), (gx + gw * 0.74, gy + gh * 0.26, r),
                (gx + gw * 0.26, gy + gh * 0.74, r), (gx + gw * 0.74, gy + gh * 0.74, r)]
    perforatedGrille(svg, gx, gy, gw, gh, "#5c7285", speakers)
    # Bass reflex ports under the grille.
    for px in (x + 60, x + w - 60 - 220):
        svg.rect(px, cabY + cabH - 88, 220, 44, svg.linear([(0, "#000000"), (1, "#1a1d20")]), rx=22)
        svg.rect(px, cabY + cabH - 88, 220, 44, "none", rx=22, stroke="#4a525a", sw=3)
    badge(svg, x + w / 2 - 90, cabY + cabH - 90, 180, 48, metal="#9fb2c2")
    for cx, cy, fx, fy in ((x, cabY, False, False), (x + w, cabY, True, False), (x, cabY + cabH, False, True),
                           (x + w, cabY + cabH, True, True)):
        corner(svg, cx, cy, 54, fx, fy, "#26292c")

    headY, headH = 210, 200
    hx, hw = x + 60, w - 120
    svg.rect(hx + 8, headY + headH - 4, hw - 16, 20, "#000000", opacity=0.6, extra=' filter="%s"' % svg.blur(6))
    box(svg, hx, headY, hw, headH, dx * 0.9, dy * 0.9, "carpet", radius=10)
    px, py, pw, ph = hx + 18, headY + 18, hw - 36, headH - 36
    panelPlate(svg, px, py, pw, ph, "#56758c", brushing=0.35, seed=12)
    # Vent slots on the left, the controls on the right.
    for i in range(6):
        svg.rect(px + 24, py + 22 + i * 20, 120, 9, "#10161b", rx=4.5)
        svg.rect(px + 24, py + 22 + i * 20 + 7, 120, 2, "#ffffff", rx=1, opacity=0.15)
    jack(svg, px + 182, py + ph / 2, 12)
    for i in range(6):
        knob(svg, px + 245 + i * 60, py + ph / 2 - 6, 21, "blueRing", angle=-40 + (i * 37) % 120, ticks=9,
             tickColour="#dfe8ef")
    for i in range(8):
        led(svg, px + 240 + i * 42, py + ph - 15, 3.2, "#3fb3ff", lit=i < 5)
    jewel(svg, px + pw - 40, py + ph / 2 - 4, 11, "#3fb3ff")
    strapHandle(svg, hx + hw / 2 + dx * 0.45, headY + dy * 0.45 + 4, 200, caps="#56758c")
    return svg


AMPS = [
    ("clean_twin_product", "png", velvetClean),
    ("vintage_deluxe_product", "png", copper65),
    ("british_stack_product", "jpg", britStack),
    ("modern_rectifier_product", "jpg", nightLead),
    ("boutique_class_a", "png", ivoryClassA),
    ("bass_vintage_stack", "png", deepTube800),
    ("bass_modern_rig", "png", blueCurrent410),
]


def drawAll():
    return [(name, kind, make()) for name, kind, make in AMPS]
