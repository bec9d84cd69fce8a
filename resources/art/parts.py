"""Hardware shared by the drawings: knobs, screws, lights, jacks and switches.

All parts are drawn as seen from the front with the light coming from the
upper left, so their highlights and shadows agree with the cabinets.
"""

import math

from svgkit import darker, fmt, lighter, polar

# Knob finishes: skirt colour, body colour, cap colour (None for no cap),
# pointer colour, and whether the rim is knurled.
KNOB_STYLES = {
    "blackSilver": ("#141414", "#1c1c1c", "#c9cbcc", "#111111", True),
    "blackGold": ("#151310", "#1d1a16", "#d8b25a", "#1a140a", True),
    "chrome": ("#9fa3a6", "#c9ccce", "#e7e9ea", "#202020", True),
    "black": (None, "#1b1b1b", None, "#f2f2ee", True),
    "cream": (None, "#e9dfc8", None, "#2a2118", False),
    "white": (None, "#efeeea", None, "#1a1a1a", True),
    "amber": (None, "#c98a2c", None, "#fff1d0", False),
    "blueRing": ("#1a2027", "#20262d", "#8fb6d6", "#0c1014", True),
    "chicken": (None, "#1a1816", None, "#f3ecd8", False),
}


def dropShadow(svg, cx, cy, rx, ry, opacity=0.55, sigma=None):
    svg.ellipse(cx, cy, rx, ry, "#000000", opacity=opacity,
                extra=' filter="%s"' % svg.blur(sigma or max(1.0, rx * 0.18)))


def knob(svg, cx, cy, r, style, angle=-40.0, ticks=None, tickColour="#e8e2d4"):
    """A control knob of outer radius r, its pointer at `angle` degrees
    (clockwise from straight up). `ticks` draws a scale of that many marks
    on the panel around it."""
    skirt, body, cap, pointer, knurled = KNOB_STYLES[style]

    if ticks:
        for i in range(ticks):
            a = -150 + 300 * i / (ticks - 1)
            x1, y1 = polar(cx, cy, r * 1.22, a)
            x2, y2 = polar(cx, cy, r * (1.42 if i in (0, ticks - 1) else 1.34), a)
            svg.line(x1, y1, x2, y2, tickColour, sw=max(1.0, r * 0.07), opacity=0.85,
                     extra=' stroke-linecap="round"')

    dropShadow(svg, cx + r * 0.16, cy + r * 0.28, r * 1.04, r * 1.0, opacity=0.6)

    if style == "chicken":
        _chickenHead(svg, cx, cy, r, body, pointer, angle)
        return

    outer = r
    if skirt:
        svg.circle(cx, cy, r, svg.radial([(0, lighter(skirt, 0.25)), (0.75, skirt), (1, darker(skirt, 0.6))],
                                         cx=0.4, cy=0.35, r=0.7))
        svg.circle(cx, cy, r * 0.985, "none", stroke=lighter(skirt, 0.35), sw=r * 0.03, opacity=0.5)
        x1, y1 = polar(cx, cy, r * 0.72, angle)
        x2, y2 = polar(cx, cy, r * 0.97, angle)
        svg.line(x1, y1, x2, y2, lighter(skirt, 0.85) if cap else pointer, sw=r * 0.08,
                 extra=' stroke-linecap="round"')
        outer = r * 0.72

    svg.circle(cx, cy, outer,
               svg.linear([(0, lighter(body, 0.3)), (0.45, body), (1, darker(body, 0.55))], 0, 0, 0.7, 1))
    if knurled:
        circumference = 2 * math.pi * outer * 0.96
        dash = circumference / max(24, int(outer * 2.2))
        svg.circle(cx, cy, outer * 0.96, "none", stroke=darker(body, 0.55), sw=outer * 0.09,
                   extra=' stroke-dasharray="%s %s" opacity="0.8"' % (fmt(dash * 0.45), fmt(dash * 0.55)))
        svg.circle(cx, cy, outer * 0.96, "none", stroke=lighter(body, 0.35), sw=outer * 0.03,
                   extra=' stroke-dasharray="%s %s" stroke-dashoffset="%s" opacity="0.6"'
                         % (fmt(dash * 0.2), fmt(dash * 0.8), fmt(dash * 0.55)))

    top = outer * 0.8
    svg.circle(cx, cy, top, svg.radial([(0, lighter(body, 0.22)), (0.8, body), (1, darker(body, 0.35))],
                                       cx=0.38, cy=0.32, r=0.75))
    if cap:
        capR = top * 0.78
        svg.circle(cx, cy, capR, svg.linear([(0, lighter(cap, 0.6)), (0.3, cap), (0.5, darker(cap, 0.35)),
                                             (0.72, lighter(cap, 0.3)), (1, darker(cap, 0.4))], 0, 0, 1, 1))
        svg.circle(cx, cy, capR * 0.35, svg.radial([(0, lighter(cap, 0.5)), (1, darker(cap, 0.2))]),
                   opacity=0.7)
        svg.circle(cx, cy, capR, "none", stroke=darker(cap, 0.5), sw=max(0.6, capR * 0.05), opacity=0.8)
        x1, y1 = polar(cx, cy, capR * 0.25, angle)
        x2, y2 = polar(cx, cy, capR * 0.92, angle)
        svg.line(x1, y1, x2, y2, pointer, sw=max(1.0, r * 0.07), extra=' stroke-linecap="round"')
    else:
        x1, y1 = polar(cx, cy, top * 0.3, angle)
        x2, y2 = polar(cx, cy, top * 0.95, angle)
        svg.line(x1, y1, x2, y2, pointer, sw=max(1.2, r * 0.1), extra=' stroke-linecap="round"')

    svg.ellipse(cx - outer * 0.28, cy - outer * 0.36, outer * 0.42, outer * 0.24, "#ffffff", opacity=0.16,
                extra=' transform="rotate(-35 %s %s)" filter="%s"'
                      % (fmt(cx - outer * 0.28), fmt(cy - outer * 0.36), svg.blur(outer * 0.08)))


def _chickenHead(svg, cx, cy, r, body, pointer, angle):
    """The pointer knob of old amplifiers: a round hub with a tapered blade."""
    blade = "M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % (
        fmt(cx - r * 0.34), fmt(cy + r * 0.2), fmt(cx - r * 0.14), fmt(cy - r * 1.0),
        fmt(cx), fmt(cy - r * 1.12), fmt(cx + r * 0.14), fmt(cy - r * 1.0),
        fmt(cx + r * 0.34), fmt(cy + r * 0.2), fmt(cx), fmt(cy + r * 0.55), fmt(cx - r * 0.34), fmt(cy + r * 0.2))
    svg.group('transform="rotate(%s %s %s)"' % (fmt(angle), fmt(cx), fmt(cy)))
    svg.circle(cx, cy, r * 0.62, svg.linear([(0, lighter(body, 0.35)), (1, darker(body, 0.5))], 0, 0, 0.6, 1))
    svg.path(blade, svg.linear([(0, lighter(body, 0.3)), (0.5, body), (1, darker(body, 0.5))], 0, 0, 1, 0.3))
    svg.line(cx, cy - r * 0.15, cx, cy - r * 0.98, pointer, sw=max(1.2, r * 0.08), extra=' stroke-linecap="round"')
    svg.end()
    svg.circle(cx, cy, r * 0.5, svg.radial([(0, lighter(body, 0.3)), (1, darker(body, 0.3))], cx=0.4, cy=0.35))
    svg.ellipse(cx - r * 0.15, cy - r * 0.2, r * 0.22, r * 0.12, "#ffffff", opacity=0.18)


def screw(svg, cx, cy, r, metal="#b8b6b0", slot=30.0):
    svg.circle(cx + r * 0.15, cy + r * 0.25, r * 1.05, "#000000", opacity=0.4)
    svg.circle(cx, cy, r, svg.radial([(0, lighter(metal, 0.5)), (0.7, metal), (1, darker(metal, 0.5))],
                                     cx=0.35, cy=0.3, r=0.8))
    x1, y1 = polar(cx, cy, r * 0.75, slot)
    x2, y2 = polar(cx, cy, r * 0.75, slot + 180)
    svg.line(x1, y1, x2, y2, darker(metal, 0.65), sw=max(0.6, r * 0.28), extra=' stroke-linecap="round"')
    x1, y1 = polar(cx, cy, r * 0.75, slot + 90)
    x2, y2 = polar(cx, cy, r * 0.75, slot + 270)
    svg.line(x1, y1, x2, y2, darker(metal, 0.65), sw=max(0.6, r * 0.28), extra=' stroke-linecap="round"')


def jewel(svg, cx, cy, r, colour, lit=True):
    """A faceted pilot jewel in a chrome bezel."""
    if lit:
        svg.circle(cx, cy, r * 2.6, colour, opacity=0.35, extra=' filter="%s"' % svg.blur(r * 0.9))
    svg.circle(cx, cy, r * 1.25, svg.linear([(0, "#f4f4f2"), (0.5, "#8d8f91"), (1, "#3a3b3c")], 0, 0, 1, 1))
    core = lighter(colour, 0.55) if lit else darker(colour, 0.2)
    svg.circle(cx, cy, r, svg.radial([(0, core), (0.55, colour), (1, darker(colour, 0.55))], cx=0.45, cy=0.4))
    for i in range(6):
        x1, y1 = polar(cx, cy, r * 0.35, i * 60)
        x2, y2 = polar(cx, cy, r * 0.95, i * 60)
        svg.line(x1, y1, x2, y2, darker(colour, 0.4), sw=max(0.5, r * 0.06), opacity=0.6)
    svg.ellipse(cx - r * 0.3, cy - r * 0.35, r * 0.32, r * 0.2, "#ffffff", opacity=0.75)


def led(svg, cx, cy, r, colour, lit=False):
    """A small domed LED in a plastic bezel."""
    if lit:
        svg.circle(cx, cy, r * 2.8, colour, opacity=0.45, extra=' filter="%s"' % svg.blur(r * 0.9))
    svg.circle(cx, cy, r * 1.45, svg.linear([(0, "#d8d8d8"), (1, "#3b3b3b")], 0, 0, 0.4, 1))
    svg.circle(cx, cy, r * 1.2, "#161616")
    core = lighter(colour, 0.6) if lit else darker(colour, 0.15)
    svg.circle(cx, cy, r, svg.radial([(0, core), (0.6, colour if lit else darker(colour, 0.45)),
                                      (1, darker(colour, 0.75))], cx=0.5, cy=0.55))
    svg.ellipse(cx - r * 0.3, cy - r * 0.38, r * 0.38, r * 0.24, "#ffffff", opacity=0.7)


def jack(svg, cx, cy, r):
    """A panel jack: hex nut, chrome ring and the dark socket."""
    pts = []
    for i in range(6):
        pts.append(polar(cx, cy, r * 1.3, i * 60 + 30))
    svg.circle(cx + r * 0.2, cy + r * 0.3, r * 1.3, "#000000", opacity=0.45,
               extra=' filter="%s"' % svg.blur(r * 0.2))
    svg.path("M" + " L".join("%s,%s" % (fmt(x), fmt(y)) for x, y in pts) + " Z",
             svg.linear([(0, "#f2f2f0"), (0.45, "#a7a9ab"), (1, "#4d4f51")], 0, 0, 1, 1))
    svg.circle(cx, cy, r * 0.85, svg.linear([(0, "#5d5f61"), (1, "#e5e6e7")], 0, 0, 1, 1))
    svg.circle(cx, cy, r * 0.55, svg.radial([(0, "#000000"), (0.8, "#111111"), (1, "#3a3a3a")]))


def toggle(svg, cx, cy, r, up=True):
    """A chrome bat-handle toggle switch seen from the front."""
    svg.circle(cx, cy, r, svg.linear([(0, "#f0f0ee"), (0.5, "#9c9ea0"), (1, "#47494b")], 0, 0, 1, 1))
    svg.circle(cx, cy, r * 0.7, svg.linear([(0, "#3e4042"), (1, "#d9dadb")], 0, 0, 1, 1))
    dy = -1 if up else 1
    tip = (cx, cy + dy * r * 2.1)
    svg.path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (
        fmt(cx - r * 0.28), fmt(cy), fmt(tip[0] - r * 0.4), fmt(tip[1]),
        fmt(tip[0] + r * 0.4), fmt(tip[1]), fmt(cx + r * 0.28), fmt(cy)),
        svg.linear([(0, "#ffffff"), (0.5, "#b5b7b9"), (1, "#5b5d5f")], 0, 0, 1, 0))
    svg.ellipse(tip[0], tip[1], r * 0.45, r * 0.3, svg.linear([(0, "#ffffff"), (1, "#8a8c8e")], 0, 0, 1, 1))


def metalFinish(svg, base):
    """A left-to-right sheen for brushed or polished panels."""
    return svg.linear([(0, darker(base, 0.18)), (0.18, lighter(base, 0.25)), (0.42, base),
                       (0.62, lighter(base, 0.18)), (0.85, darker(base, 0.12)), (1, darker(base, 0.3))],
                      0, 0, 1, 0.35)


def brushed(svg, x, y, w, h, seed=7, strength=0.35, rx=0):
    """Fine horizontal brushing laid over a metal fill."""
    fid = svg.uid("brush")
    svg.define(
        '<filter id="%s" x="0" y="0" width="1" height="1" color-interpolation-filters="sRGB">'
        '<feTurbulence type="fractalNoise" baseFrequency="0.004 0.9" numOctaves="2" seed="%d" result="n"/>'
        '<feColorMatrix in="n" type="matrix" values="0 0 0 0 1  0 0 0 0 1  0 0 0 0 1  2.6 0 0 0 -1.25" result="w"/>'
        '<feColorMatrix in="n" type="matrix" values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  -2.6 0 0 0 1.25" result="d"/>'
        '<feMerge result="m"><feMergeNode in="w"/><feMergeNode in="d"/></feMerge>'
        '<feComponentTransfer in="m" result="s"><feFuncA type="linear" slope="%s"/></feComponentTransfer>'
        '<feComposite in="s" in2="SourceAlpha" operator="in"/>'
        '</filter>' % (fid, seed, fmt(strength)))
    svg.rect(x, y, w, h, "#808080", rx=rx, extra=' filter="url(#%s)"' % fid)

