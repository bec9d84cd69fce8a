"""Cabinet building blocks: covered boxes in a slight three-quarter view,
grille cloth, speakers behind it, piping, handles, corners, feet and badge
plates.

The boxes are drawn in an oblique projection: the front face is flat on the
picture plane and the top and right-hand side recede by (dx, dy).
"""

from parts import brushed, dropShadow, metalFinish, screw
from svgkit import darker, fmt, lighter, polygon, roundedRectPath

# Coverings: base colour and the grain filter settings
# (frequency, octaves, bump height, seed).
COVERINGS = {
    "blackLevant": ("#202020", ("0.2", 2, 3.0, 4)),
    "blackBronco": ("#1c1c1d", ("0.3", 2, 2.0, 9)),
    "tweed": ("#b98646", ("0.35", 1, 1.2, 3)),
    "ivory": ("#e3d6b8", ("0.16", 2, 1.8, 6)),
    "carpet": ("#1e2124", ("0.5", 1, 3.5, 12)),
}


def covering(svg, kind):
    colour, (frequency, octaves, bump, seed) = COVERINGS[kind]
    return colour, svg.grain(frequency, octaves, bump, seed)


def coverShape(svg, d, kind, shade=0.0):
    """Fills a shape with a covering; shade > 0 darkens it, < 0 lightens it."""
    colour, grainFilter = covering(svg, kind)
    if shade > 0:
        colour = darker(colour, shade)
    elif shade < 0:
        colour = lighter(colour, -shade)
    svg.path(d, colour, extra=' filter="%s"' % grainFilter)
    if kind == "tweed":
        svg.path(d, tweedPattern(svg), opacity=0.55)


def tweedPattern(svg):
    key = ("tweed",)
    if key not in svg.cache:
        pid = svg.uid("tweed")
        svg.define(
            '<pattern id="%s" patternUnits="userSpaceOnUse" width="9" height="9" patternTransform="rotate(-40)">'
            '<rect width="9" height="9" fill="#c8955a"/>'
            '<rect width="9" height="3" fill="#6e4520"/>'
            '<rect y="3" width="9" height="1.5" fill="#e3b77a"/>'
            '<rect y="6" width="9" height="1" fill="#8a5a2c"/>'
            '</pattern>' % pid)
        svg.cache[key] = "url(#%s)" % pid
    return svg.cache[key]


def box(svg, x, y, w, h, dx, dy, kind, radius=14):
    """A covered box: side and top faces first, then the front face.
    Returns the path of the front face for later overlays."""
    side = polygon([(x + w - radius, y), (x + w + dx, y + dy + radius * 0.4), (x + w + dx, y + h + dy - radius * 0.2),
                    (x + w - radius, y + h)])
    top = polygon([(x + radius * 0.6, y + radius * 0.2), (x + dx + radius * 0.5, y + dy), (x + w + dx - radius * 0.3, y + dy),
                   (x + w - radius * 0.5, y + radius * 0.3)])
    coverShape(svg, side, kind, shade=0.3)
    svg.path(side, svg.linear([(0, "#000000", 0.05), (1, "#000000", 0.5)], 0, 0, 1, 0))
    coverShape(svg, top, kind, shade=-0.08)
    svg.path(top, svg.linear([(0, "#ffffff", 0.02), (1, "#ffffff", 0.14)], 0, 0, 0, 1))

    front = roundedRectPath(x, y, w, h, radius)
    coverShape(svg, front, kind)
    svg.path(front, svg.linear([(0, "#ffffff", 0.07), (0.25, "#ffffff", 0), (0.75, "#000000", 0.08),
                                (1, "#000000", 0.35)]))
    svg.path(front, svg.linear([(0, "#000000", 0.18), (0.15, "#000000", 0), (0.85, "#000000", 0),
                                (1, "#000000", 0.22)], 0, 0, 1, 0))
    # Rolled edges catch the light along the top and the right-hand corner.
    svg.path("M%s,%s L%s,%s" % (fmt(x + radius), fmt(y + 1.5), fmt(x + w - radius), fmt(y + 1.5)), "none",
             stroke="#ffffff", sw=3, opacity=0.28, extra=' stroke-linecap="round"')
    svg.path("M%s,%s L%s,%s" % (fmt(x + w - 1.5), fmt(y + radius), fmt(x + w - 1.5), fmt(y + h - radius)), "none",
             stroke="#ffffff", sw=2, opacity=0.14)
    return front


# Grille cloths dark enough that speakers show as light rims, not shadows.
DARK_CLOTHS = {"blackMesh"}


def clothPattern(svg, kind):
    key = ("cloth", kind)
    if key in svg.cache:
        return svg.cache[key]
    pid = svg.uid("cloth")
    tiles = {
        "silver": (6, '<rect width="6" height="6" fill="#a7a8a4"/>'
                      '<rect width="6" height="2.6" fill="#c6c7c2"/>'
                      '<rect x="0" width="2.2" height="6" fill="#8d8e8a" opacity="0.8"/>'
                      '<rect x="3" y="3" width="2.2" height="2.2" fill="#dcdcd6" opacity="0.5"/>'),
        "oxblood": (6, '<rect width="6" height="6" fill="#4b1d17"/>'
                       '<rect width="6" height="2.4" fill="#6a2c21"/>'
                       '<rect x="3" width="1.6" height="6" fill="#2e0f0c" opacity="0.8"/>'
                       '<rect x="0" y="3.4" width="2" height="1.2" fill="#a0704a" opacity="0.55"/>'),
        "saltPepper": (8, '<rect width="8" height="8" fill="#b9ad93"/>'
                          '<path d="M0,0.75h4M0,2.25h4M0,3.75h4M4,4.75h4M4,6.25h4M4,7.75h4" stroke="#4a4236" '
                          'stroke-width="0.8" opacity="0.75"/>'
                          '<path d="M4.75,0v4M6.25,0v4M7.75,0v4M0.75,4v4M2.25,4v4M3.75,4v4" stroke="#6b604e" '
                          'stroke-width="0.8" opacity="0.6"/>'
                          '<rect x="1" y="5" width="1" height="1" fill="#e8dfca" opacity="0.6"/>'),
        "blackMesh": (5, '<rect width="5" height="5" fill="#161616"/>'
                         '<rect width="5" height="2" fill="#262626"/>'
                         '<rect width="2" height="5" fill="#0b0b0b" opacity="0.8"/>'
                         '<rect x="3" y="3" width="1" height="1" fill="#4a4a4a" opacity="0.7"/>'),
        "diamond": (14, '<rect width="14" height="14" fill="#4f3526"/>'
                        '<path d="M7,0L14,7L7,14L0,7Z" fill="none" stroke="#caa56a" stroke-width="1.1"/>'
                        '<path d="M0,0h14M0,3.5h14M0,7h14M0,10.5h14" stroke="#3b271b" stroke-width="0.8" opacity="0.8"/>'),
    }
    size, markup = tiles[kind]
    svg.define('<pattern id="%s" patternUnits="userSpaceOnUse" width="%d" height="%d">%s</pattern>'
               % (pid, size, size, markup))
    url = "url(#%s)" % pid
    svg.cache[key] = url
    return url


def grille(svg, x, y, w, h, kind, speakers, radius=10, piping=None, sag=0.0):
    """Grille cloth stretched over a baffle, with the speakers faintly
    showing through it. `speakers` is a list of (cx, cy, r)."""
    d = roundedRectPath(x, y, w, h, radius)
    svg.path(d, "#000000")
    svg.path(d, clothPattern(svg, kind))
    clip = svg.clip('<path d="%s"/>' % d)
    svg.group('clip-path="%s"' % clip)
    dark = kind in DARK_CLOTHS
    for cx, cy, r in speakers:
        # The cone behind the cloth: a darker disc, the surround as a ring,
        # the dust cap, and light on the upper left of the cone. Dark cloth
        # hides shadows, so there the rims catch a little light instead.
        svg.circle(cx, cy, r * 0.97, "#000000", opacity=0.3 if dark else 0.13,
                   extra=' filter="%s"' % svg.blur(r * 0.02))
        svg.circle(cx, cy, r * 0.9, "none", stroke="#ffffff" if dark else "#000000", sw=r * 0.07,
                   opacity=0.07 if dark else 0.16, extra=' filter="%s"' % svg.blur(r * 0.015))
        svg.circle(cx, cy, r * 0.22, "#ffffff" if dark else "#000000", opacity=0.06 if dark else 0.14,
                   extra=' filter="%s"' % svg.blur(r * 0.02))
        svg.path("M%s,%s A%s,%s 0 0 1 %s,%s" % (fmt(cx - r * 0.78), fmt(cy - r * 0.1), fmt(r * 0.79), fmt(r * 0.79),
                                               fmt(cx - r * 0.1), fmt(cy - r * 0.78)),
                 "none", stroke="#ffffff", sw=r * 0.05, opacity=0.1 if dark else 0.07,
                 extra=' stroke-linecap="round" filter="%s"' % svg.blur(r * 0.02))
    # Light falls off towards the bottom and the edges of the baffle.
    svg.path(d, svg.linear([(0, "#ffffff", 0.1), (0.3, "#ffffff", 0), (1, "#000000", 0.38)]))
    svg.path(d, svg.radial([(0, "#000000", 0), (0.75, "#000000", 0.05), (1, "#000000", 0.4)], r=0.75))
    if sag:
        svg.rect(x, y + h * 0.5 - 2, w, 4, "#000000", opacity=sag, extra=' filter="%s"' % svg.blur(3))
        svg.rect(x, y, w, h * 0.5, "#ffffff", opacity=sag * 0.25)
    svg.end()
    svg.path(d, "none", stroke="#000000", sw=5, opacity=0.55)
    if piping:
        svg.path(roundedRectPath(x - 5, y - 5, w + 10, h + 10, radius + 4), "none",
                 stroke=svg.linear([(0, lighter(piping, 0.4)), (0.5, piping), (1, darker(piping, 0.45))],
                                   0, 0, 0.2, 1), sw=5)


def speaker(svg, cx, cy, r, cone="#2a2a2a"):
    """A bare speaker: frame, surround, ribbed cone and dust cap."""
    svg.circle(cx, cy, r, svg.linear([(0, "#5b5e61"), (1, "#17181a")], 0, 0, 1, 1))
    svg.circle(cx, cy, r * 0.94, svg.radial([(0, "#111111"), (1, "#2f3032")]))
    svg.circle(cx, cy, r * 0.88, svg.radial([(0, lighter(cone, 0.1)), (0.7, cone), (1, darker(cone, 0.4))],
                                            cx=0.45, cy=0.4))
    svg.circle(cx, cy, r * 0.82, "none", stroke=lighter(cone, 0.25), sw=r * 0.03, opacity=0.5)
    svg.circle(cx, cy, r * 0.6, "none", stroke="#000000", sw=r * 0.02, opacity=0.4)
    svg.circle(cx, cy, r * 0.26, svg.radial([(0, lighter(cone, 0.45)), (1, darker(cone, 0.2))], cx=0.4, cy=0.35))


def perforatedGrille(svg, x, y, w, h, colour, speakers, radius=8, hole=2.0, pitch=7.0):
    """A perforated steel grille over bare speakers."""
    d = roundedRectPath(x, y, w, h, radius)
    svg.path(d, "#0b0b0b")
    for cx, cy, r in speakers:
        speaker(svg, cx, cy, r)
    mid = svg.uid("perf")
    pid = svg.uid("holes")
    svg.define('<pattern id="%s" patternUnits="userSpaceOnUse" width="%s" height="%s">'
               '<rect width="%s" height="%s" fill="#ffffff"/>'
               '<circle cx="%s" cy="%s" r="%s" fill="#000000"/>'
               '<circle cx="0" cy="0" r="%s" fill="#000000"/><circle cx="%s" cy="0" r="%s" fill="#000000"/>'
               '<circle cx="0" cy="%s" r="%s" fill="#000000"/><circle cx="%s" cy="%s" r="%s" fill="#000000"/>'
               '</pattern>'
               % (pid, fmt(pitch), fmt(pitch), fmt(pitch), fmt(pitch), fmt(pitch / 2), fmt(pitch / 2), fmt(hole),
                  fmt(hole), fmt(pitch), fmt(hole), fmt(pitch), fmt(hole), fmt(pitch), fmt(pitch), fmt(hole)))
    svg.define('<mask id="%s" maskUnits="userSpaceOnUse" x="%s" y="%s" width="%s" height="%s">'
               '<rect x="%s" y="%s" width="%s" height="%s" fill="url(#%s)"/></mask>'
               % (mid, fmt(x), fmt(y), fmt(w), fmt(h), fmt(x), fmt(y), fmt(w), fmt(h), pid))
    svg.group('mask="url(#%s)"' % mid)
    svg.path(d, svg.linear([(0, lighter(colour, 0.25)), (0.5, colour), (1, darker(colour, 0.4))], 0, 0, 0.3, 1))
    svg.end()
    svg.path(d, svg.linear([(0, "#ffffff", 0.1), (0.35, "#ffffff", 0), (1, "#000000", 0.3)]))
    svg.path(d, "none", stroke=darker(colour, 0.5), sw=4)
    svg.path(roundedRectPath(x + 2, y + 2, w - 4, h - 4, radius), "none", stroke=lighter(colour, 0.4), sw=1.5,
             opacity=0.6)


def panelPlate(svg, x, y, w, h, colour, radius=6, brushing=0.3, seed=3):
    """A metal control panel plate with a bevelled edge."""
    d = roundedRectPath(x, y, w, h, radius)
    svg.rect(x + 2, y + 4, w, h, "#000000", rx=radius, opacity=0.5, extra=' filter="%s"' % svg.blur(3))
    svg.path(d, metalFinish(svg, colour))
    if brushing:
        brushed(svg, x, y, w, h, seed=seed, strength=brushing, rx=radius)
    svg.path(d, svg.linear([(0, "#ffffff", 0.18), (0.4, "#ffffff", 0), (1, "#000000", 0.2)]))
    svg.path(roundedRectPath(x + 1, y + 1, w - 2, h - 2, radius), "none",
             stroke=svg.linear([(0, "#ffffff", 0.7), (1, "#000000", 0.6)]), sw=2)


def badge(svg, x, y, w, h, metal="#d4d6d8", tilt=0.0):
    """A blank maker's plate: polished, screwed on, deliberately empty."""
    cx, cy = x + w / 2, y + h / 2
    svg.group('transform="rotate(%s %s %s)"' % (fmt(tilt), fmt(cx), fmt(cy)))
    svg.rect(x + 3, y + 6, w, h, "#000000", rx=h * 0.25, opacity=0.55, extra=' filter="%s"' % svg.blur(4))
    svg.rect(x, y, w, h, svg.linear([(0, lighter(metal, 0.6)), (0.35, metal), (0.55, darker(metal, 0.35)),
                                     (0.8, lighter(metal, 0.2)), (1, darker(metal, 0.45))], 0, 0, 0.25, 1),
             rx=h * 0.25)
    svg.rect(x + h * 0.18, y + h * 0.18, w - h * 0.36, h - h * 0.36, "none", rx=h * 0.14,
             stroke=darker(metal, 0.4), sw=1.6, opacity=0.7)
    svg.rect(x + h * 0.18 + 1.5, y + h * 0.18 + 1.5, w - h * 0.36, h - h * 0.36, "none", rx=h * 0.14,
             stroke=lighter(metal, 0.6), sw=1, opacity=0.6)
    screw(svg, x + h * 0.09 + 3, cy, h * 0.07 + 1.5, metal=metal)
    screw(svg, x + w - h * 0.09 - 3, cy, h * 0.07 + 1.5, metal=metal)
    svg.end()


def strapHandle(svg, cx, y, length, leather="#1b1512", caps="#c0c2c4"):
    """A leather strap handle on the top of a cabinet; y is the top face."""
    half = length / 2
    dropShadow(svg, cx + 10, y + 6, half + 10, 12, opacity=0.6, sigma=6)
    strap = ("M%s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z"
             % (fmt(cx - half), fmt(y), fmt(cx - half * 0.72), fmt(y - 70), fmt(cx + half * 0.72), fmt(y - 70),
                fmt(cx + half), fmt(y), fmt(cx + half - 12), fmt(y + 2), fmt(cx + half * 0.66), fmt(y - 38),
                fmt(cx - half * 0.66), fmt(y - 38), fmt(cx - half + 12), fmt(y + 2)))
    svg.path(strap, svg.linear([(0, lighter(leather, 0.3)), (0.45, leather), (1, darker(leather, 0.5))]))
    svg.path(strap, "none", stroke=darker(leather, 0.6), sw=1.5)
    svg.path("M%s,%s C%s,%s %s,%s %s,%s" % (fmt(cx - half + 7), fmt(y - 5), fmt(cx - half * 0.7), fmt(y - 60),
                                            fmt(cx + half * 0.7), fmt(y - 60), fmt(cx + half - 7), fmt(y - 5)),
             "none", stroke=lighter(leather, 0.5), sw=1.4, extra=' stroke-dasharray="6 4" opacity="0.8"')
    svg.path("M%s,%s C%s,%s %s,%s %s,%s" % (fmt(cx - half * 0.8), fmt(y - 30), fmt(cx - half * 0.5), fmt(y - 62),
                                            fmt(cx + half * 0.5), fmt(y - 62), fmt(cx + half * 0.8), fmt(y - 30)),
             "none", stroke="#ffffff", sw=3, extra=' opacity="0.12" stroke-linecap="round"')
    for sx in (cx - half - 18, cx + half - 24):
        svg.rect(sx + 2, y - 8, 42, 26, "#000000", rx=6, opacity=0.45, extra=' filter="%s"' % svg.blur(3))
        svg.rect(sx, y - 13, 42, 26, svg.linear([(0, lighter(caps, 0.5)), (0.5, caps), (1, darker(caps, 0.5))]),
                 rx=6)
        svg.rect(sx, y - 13, 42, 26, "none", rx=6, stroke=darker(caps, 0.5), sw=1.2)
        screw(svg, sx + 21, y, 5, metal=caps)


def sideHandle(svg, x, y, w, h, dx, dy):
    """A recessed handle dish on the right-hand side face, drawn in the
    side's skew, with its bar across the top of the recess. (x, y) is the
    point on the front edge level with the top of the dish."""
    def at(t, down):
        return x + dx * t, y + dy * t + down

    dish = [at(0.22, 0), at(0.78, 0), at(0.78, h), at(0.22, h)]
    svg.path(polygon([(px + 1.5, py + 3) for px, py in dish]), "#000000", opacity=0.5,
             extra=' filter="%s"' % svg.blur(2.5))
    svg.path(polygon(dish), svg.linear([(0, "#2a2b2d"), (0.5, "#101112"), (1, "#3a3b3d")]))
    inner = [at(0.3, h * 0.2), at(0.7, h * 0.2), at(0.7, h * 0.85), at(0.3, h * 0.85)]
    svg.path(polygon(inner), "#050505", opacity=0.9)
    bar = [at(0.3, h * 0.12), at(0.7, h * 0.12), at(0.7, h * 0.12 + w * 0.35), at(0.3, h * 0.12 + w * 0.35)]
    svg.path(polygon(bar), svg.linear([(0, "#e2e3e4"), (0.5, "#8d8f91"), (1, "#3c3d3f")]))
    svg.path(polygon(dish), "none", stroke="#8a8c8e", sw=1.6, opacity=0.8)


def corner(svg, x, y, size, flipX, flipY, metal="#c9cbcd"):
    """A metal corner protector over a front corner of a cabinet: a rounded
    outer corner and a concave inner edge, with one screw."""
    sx = -1 if flipX else 1
    sy = -1 if flipY else 1
    r = size * 0.18
    d = ("M0,%s L0,%s Q0,0 %s,0 L%s,0 A%s,%s 0 0 0 0,%s Z"
         % (fmt(size), fmt(r), fmt(r), fmt(size), fmt(size * 0.82), fmt(size * 0.82), fmt(size)))
    svg.group('transform="translate(%s %s) scale(%d %d)"' % (fmt(x), fmt(y), sx, sy))
    svg.path(d, "#000000", opacity=0.5, extra=' transform="translate(%d %d)" filter="%s"'
             % (2 * sx, 4 * sy, svg.blur(3)))
    shine = svg.linear([(0, lighter(metal, 0.55)), (0.4, metal), (1, darker(metal, 0.55))],
                       0 if sx > 0 else 1, 0 if sy > 0 else 1, 1 if sx > 0 else 0, 1 if sy > 0 else 0)
    svg.path(d, shine)
    svg.path(d, "none", stroke=darker(metal, 0.55), sw=1.2, opacity=0.8)
    svg.end()
    screw(svg, x + sx * size * 0.24, y + sy * size * 0.24, size * 0.05 + 1.8, metal=metal)


def foot(svg, x, y, w, h, colour="#111111"):
    svg.rect(x, y, w, h, svg.linear([(0, lighter(colour, 0.2)), (1, darker(colour, 0.3))]), rx=h * 0.3)
    svg.rect(x, y, w, 3, "#ffffff", rx=1.5, opacity=0.12)


def caster(svg, cx, y, r):
    """A swivel caster under a heavy cabinet; y is the cabinet's bottom."""
    svg.rect(cx - r * 0.9, y, r * 1.8, r * 0.35, svg.linear([(0, "#c8cacc"), (1, "#4b4d4f")]), rx=2)
    svg.rect(cx - r * 0.35, y + r * 0.3, r * 0.7, r * 0.5, svg.linear([(0, "#9a9c9e"), (1, "#3a3c3e")], 0, 0, 1, 0))
    svg.rect(cx - r * 0.55, y + r * 0.7, r * 1.1, r * 1.3, svg.linear([(0, "#2b2b2b"), (0.5, "#111111"), (1, "#050505")],
                                                                       0, 0, 1, 0), rx=r * 0.4)
    svg.rect(cx - r * 0.2, y + r * 0.95, r * 0.4, r * 0.8, svg.linear([(0, "#d0d2d4"), (1, "#5c5e60")]), rx=r * 0.15)

