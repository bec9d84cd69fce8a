"""The program emblem: an amber T with sound rings on a dark enamel disc.

Bold shapes only, so that it still reads when the header shows it 44 px
wide.
"""

import math

from svgkit import Svg

SIZE = 256


def draw():
    svg = Svg(SIZE, SIZE)
    c = SIZE / 2
    amber = svg.linear([(0, "#ffe1a0"), (0.35, "#ffcd70"), (0.7, "#d79537"), (1, "#9a5f1a")], 0, 0, 0.4, 1)

    svg.circle(c + 3, c + 6, 118, "#000000", opacity=0.45, extra=' filter="%s"' % svg.blur(5))
    svg.circle(c, c, 120, amber)
    svg.circle(c, c, 120, "none", stroke="#5a3608", sw=2, opacity=0.8)
    svg.circle(c, c, 106, svg.radial([(0, "#3a2d1e"), (0.65, "#1a140e"), (1, "#080706")], cx=0.42, cy=0.36, r=0.7))
    svg.circle(c, c, 106, "none", stroke="#000000", sw=3, opacity=0.6)

    # Sound rings either side of the stem.
    cy = c + 22
    for radius, width, opacity in ((58, 11, 1.0), (84, 9, 0.75)):
        dx, dy = radius * math.cos(math.radians(35)), radius * math.sin(math.radians(35))
        for side, sweep in ((1, 1), (-1, 0)):
            svg.path("M%.2f,%.2f A%d,%d 0 0 %d %.2f,%.2f" % (c + side * dx, cy - dy, radius, radius, sweep,
                                                         c + side * dx, cy + dy),
                     "none", stroke=amber, sw=width, opacity=opacity, extra=' stroke-linecap="round"')

    # The T: a broad bar and a stem that ends in a pick point.
    t = ("M62,60 Q62,52 70,52 L186,52 Q194,52 194,60 L194,82 Q194,90 186,90 L146,90 "
         "L146,178 Q146,196 128,214 Q110,196 110,178 L110,90 L70,90 Q62,90 62,82 Z")
    svg.path(t, "#000000", opacity=0.55, extra=' transform="translate(3 5)" filter="%s"' % svg.blur(3))
    svg.path(t, amber)
    svg.path(t, "none", stroke="#fff2cc", sw=2.5, opacity=0.55)
    svg.path("M70,56 L186,56 Q190,56 190,62 L190,66 L66,66 L66,62 Q66,56 70,56 Z", "#ffffff", opacity=0.35)

    # Gloss over the upper half of the disc.
    svg.path("M%.1f,%.1f A104,104 0 0 1 %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z"
             % (c - 100, c - 10, c + 100, c - 10, c, c - 40, c - 100, c - 10), "#ffffff", opacity=0.07)
    return svg
