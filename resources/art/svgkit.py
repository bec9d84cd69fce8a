"""Small SVG toolkit shared by the amplifier, pedal and icon drawings.

Everything is plain SVG 1.1 that rsvg-convert renders: gradients, patterns,
masks and a few filters (blur, turbulence, diffuse lighting) for materials.
"""

import itertools
import math


def rgb(hexColour):
    h = hexColour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexOf(r, g, b):
    clamp = lambda v: max(0, min(255, int(round(v))))
    return "#%02x%02x%02x" % (clamp(r), clamp(g), clamp(b))


def mix(a, b, t):
    ra, rb = rgb(a), rgb(b)
    return hexOf(*(x + (y - x) * t for x, y in zip(ra, rb)))


def lighter(c, t):
    return mix(c, "#ffffff", t)


def darker(c, t):
    return mix(c, "#000000", t)


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


class Svg:
    """An SVG document being built: a list of definitions and a body."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.defs = []
        self.body = []
        self.counter = itertools.count()
        self.cache = {}

    def uid(self, prefix):
        return "%s%d" % (prefix, next(self.counter))

    def add(self, text):
        self.body.append(text)

    def define(self, text):
        self.defs.append(text)

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" '
                'xmlns:xlink="http://www.w3.org/1999/xlink" '
                'width="%d" height="%d" viewBox="0 0 %d %d">\n<defs>\n%s\n</defs>\n%s\n</svg>\n'
                % (self.width, self.height, self.width, self.height,
                   "\n".join(self.defs), "\n".join(self.body)))

    # ---- paints -----------------------------------------------------------

    @staticmethod
    def _stops(stops):
        out = []
        for stop in stops:
            offset, colour = stop[0], stop[1]
            opacity = stop[2] if len(stop) > 2 else 1.0
            out.append('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>'
                       % (fmt(offset), colour, fmt(opacity)))
        return "".join(out)

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, user=False, transform=None):
        key = ("lin", tuple(map(tuple, stops)), x1, y1, x2, y2, user, transform)
        if key in self.cache:
            return self.cache[key]
        gid = self.uid("lg")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        tr = ' gradientTransform="%s"' % transform if transform else ""
        self.define('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s%s>%s</linearGradient>'
                    % (gid, fmt(x1), fmt(y1), fmt(x2), fmt(y2), units, tr, self._stops(stops)))
        url = "url(#%s)" % gid
        self.cache[key] = url
        return url

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False, transform=None):
        key = ("rad", tuple(map(tuple, stops)), cx, cy, r, fx, fy, user, transform)
        if key in self.cache:
            return self.cache[key]
        gid = self.uid("rg")
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        tr = ' gradientTransform="%s"' % transform if transform else ""
        self.define('<radialGradient id="%s" cx="%s" cy="%s" r="%s" fx="%s" fy="%s"%s%s>%s</radialGradient>'
                    % (gid, fmt(cx), fmt(cy), fmt(r), fmt(fx), fmt(fy), units, tr, self._stops(stops)))
        url = "url(#%s)" % gid
        self.cache[key] = url
        return url

    def blur(self, sigma):
        key = ("blur", sigma)
        if key not in self.cache:
            fid = self.uid("blur")
            self.define('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                        '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, fmt(sigma)))
            self.cache[key] = "url(#%s)" % fid
        return self.cache[key]

    def grain(self, frequency, octaves, bump, seed, elevation=58, azimuth=225, gain=1.22):
        """A material filter: multiplies the shape's own colour by the light of
        a noise bump map, so a flat fill turns into leather, vinyl or cloth."""
        key = ("grain", frequency, octaves, bump, seed, elevation, azimuth, gain)
        if key not in self.cache:
            fid = self.uid("grain")
            self.define(
                '<filter id="%s" x="0" y="0" width="1" height="1" color-interpolation-filters="sRGB">'
                '<feTurbulence type="fractalNoise" baseFrequency="%s" numOctaves="%d" seed="%d" result="n"/>'
                '<feDiffuseLighting in="n" surfaceScale="%s" diffuseConstant="1" lighting-color="#ffffff" result="l">'
                '<feDistantLight azimuth="%s" elevation="%s"/></feDiffuseLighting>'
                '<feComposite in="l" in2="SourceGraphic" operator="arithmetic" k1="%s" k2="0" k3="0" k4="0" result="m"/>'
                '<feComposite in="m" in2="SourceAlpha" operator="in"/>'
                '</filter>' % (fid, frequency, octaves, seed, fmt(bump), fmt(azimuth), fmt(elevation), fmt(gain)))
            self.cache[key] = "url(#%s)" % fid
        return self.cache[key]

    def sparkle(self, frequency, seed, strength):
        """A filter that turns the shape into scattered bright flecks, clipped
        to the shape: laid over paint it gives a metal-flake finish."""
        key = ("sparkle", frequency, seed, strength)
        if key not in self.cache:
            fid = self.uid("sparkle")
            self.define(
                '<filter id="%s" x="0" y="0" width="1" height="1" color-interpolation-filters="sRGB">'
                '<feTurbulence type="turbulence" baseFrequency="%s" numOctaves="1" seed="%d" result="n"/>'
                '<feColorMatrix in="n" type="matrix" values="0 0 0 0 1  0 0 0 0 1  0 0 0 0 1  %s 0 0 0 %s" result="w"/>'
                '<feComposite in="w" in2="SourceAlpha" operator="in"/>'
                '</filter>' % (fid, frequency, seed, fmt(6 * strength), fmt(-2.2 * strength)))
            self.cache[key] = "url(#%s)" % fid
        return self.cache[key]

    # ---- shapes -----------------------------------------------------------

    def rect(self, x, y, w, h, fill, rx=0, stroke=None, sw=1, opacity=None, extra=""):
        s = '<rect x="%s" y="%s" width="%s" height="%s"' % (fmt(x), fmt(y), fmt(w), fmt(h))
        if rx:
            s += ' rx="%s"' % fmt(rx)
        s += self._paint(fill, stroke, sw, opacity) + extra + "/>"
        self.add(s)

    def circle(self, cx, cy, r, fill, stroke=None, sw=1, opacity=None, extra=""):
        self.add('<circle cx="%s" cy="%s" r="%s"%s%s/>'
                 % (fmt(cx), fmt(cy), fmt(r), self._paint(fill, stroke, sw, opacity), extra))

    def ellipse(self, cx, cy, rx, ry, fill, stroke=None, sw=1, opacity=None, extra=""):
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s%s/>'
                 % (fmt(cx), fmt(cy), fmt(rx), fmt(ry), self._paint(fill, stroke, sw, opacity), extra))

    def path(self, d, fill, stroke=None, sw=1, opacity=None, extra=""):
        self.add('<path d="%s"%s%s/>' % (d, self._paint(fill, stroke, sw, opacity), extra))

    def line(self, x1, y1, x2, y2, stroke, sw=1, opacity=None, extra=""):
        self.add('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s"%s%s/>'
                 % (fmt(x1), fmt(y1), fmt(x2), fmt(y2), stroke, fmt(sw),
                    ' opacity="%s"' % fmt(opacity) if opacity is not None else "", extra))

    def label(self, x, y, text, size, fill, anchor="middle", weight="bold", spacing=0,
              family="DejaVu Sans", extra=""):
        self.add('<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" '
                 'text-anchor="%s" letter-spacing="%s" fill="%s"%s>%s</text>'
                 % (fmt(x), fmt(y), family, fmt(size), weight, anchor, fmt(spacing), fill, extra, text))

    @staticmethod
    def _paint(fill, stroke, sw, opacity):
        s = ' fill="%s"' % (fill or "none")
        if stroke:
            s += ' stroke="%s" stroke-width="%s"' % (stroke, fmt(sw))
        if opacity is not None:
            s += ' opacity="%s"' % fmt(opacity)
        return s

    def group(self, attrs):
        self.add("<g %s>" % attrs)

    def end(self):
        self.add("</g>")

    def clip(self, shapeMarkup):
        cid = self.uid("clip")
        self.define('<clipPath id="%s">%s</clipPath>' % (cid, shapeMarkup))
        return "url(#%s)" % cid


def roundedRectPath(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return ("M%s,%s h%s a%s,%s 0 0 1 %s,%s v%s a%s,%s 0 0 1 %s,%s h%s a%s,%s 0 0 1 %s,%s v%s a%s,%s 0 0 1 %s,%s z"
            % (fmt(x + r), fmt(y), fmt(w - 2 * r), fmt(r), fmt(r), fmt(r), fmt(r), fmt(h - 2 * r),
               fmt(r), fmt(r), fmt(-r), fmt(r), fmt(-(w - 2 * r)), fmt(r), fmt(r), fmt(-r), fmt(-r),
               fmt(-(h - 2 * r)), fmt(r), fmt(r), fmt(r), fmt(-r)))


def polygon(points):
    return "M" + " L".join("%s,%s" % (fmt(px), fmt(py)) for px, py in points) + " Z"


def polar(cx, cy, r, degrees):
    """Point on a circle; 0 degrees points straight up, angles run clockwise."""
    a = math.radians(degrees)
    return cx + r * math.sin(a), cy - r * math.cos(a)
