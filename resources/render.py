#!/usr/bin/env python3
"""Renders the program's eighteen pictures from the drawings in art/.

Each drawing becomes an SVG in the work folder, rsvg-convert rasterises it
and ImageMagick writes the final PNG or JPEG into images/. A contact sheet
of all eighteen is written to the work folder for review; it is not part of
the program.

    resources/render.py [--work DIR] [--only NAME ...]
"""

import argparse
import os
import struct
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "art"))
sys.dont_write_bytecode = True  # keep the drawing folder free of caches

import amps  # noqa: E402
import icon  # noqa: E402
import pedals  # noqa: E402

IMAGES = os.path.join(HERE, "images")
JPEG_QUALITY = "90"
MIN_TRIMMED_WIDTH = 1240


def drawings():
    """(file name, format, drawing, large) in the order of the embedded table.
    Large pictures (the amplifiers on a transparent background) are trimmed
    to their shadow's edge, so the program's fitted drawing shows as much
    amplifier as it can, and stored with a palette to keep the program
    small; the icon and the pedals keep their fixed canvas and full colour."""
    items = [("tonegarth-icon", "png", icon.draw, False)]
    items += [(name, kind, make, kind == "png") for name, kind, make in amps.AMPS]
    items += [(p.fileName, "png", (lambda p=p: pedals.draw(p)), False) for p in pedals.PEDALS]
    return items


def run(*command):
    subprocess.run(command, check=True)


def pngChunk(tag, payload):
    return (struct.pack(">I", len(payload)) + tag + payload
            + struct.pack(">I", zlib.crc32(tag + payload) & 0xffffffff))


def writeIndexedPng(source, destination):
    """Quantises an RGBA picture to 256 colours (alpha included) and writes
    it as a palette PNG with a full transparency table. ImageMagick can
    quantise with alpha but only writes binary transparency into palette
    PNGs, which would harden the soft shadows, so the file is written here."""
    size = subprocess.run(["identify", "-format", "%w %h", source], capture_output=True, check=True, text=True)
    width, height = map(int, size.stdout.split())
    rgba = subprocess.run(["convert", source, "+dither", "-colors", "256", "RGBA:-"],
                          capture_output=True, check=True).stdout
    palette = {}
    rows = bytearray()
    clear = b"\0\0\0\0"
    for y in range(height):
        rows.append(0)
        row = rgba[y * width * 4:(y + 1) * width * 4]
        for i in range(0, len(row), 4):
            pixel = row[i:i + 4]
            if pixel[3] == 0:
                pixel = clear
            index = palette.get(pixel)
            if index is None:
                index = palette[pixel] = len(palette)
            rows.append(index)
    if len(palette) > 256:
        raise RuntimeError("%s: %d colours after quantising" % (source, len(palette)))
    entries = sorted(palette, key=palette.get)
    png = (b"\x89PNG\r\n\x1a\n"
           + pngChunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
           + pngChunk(b"PLTE", b"".join(p[:3] for p in entries))
           + pngChunk(b"tRNS", bytes(p[3] for p in entries))
           + pngChunk(b"IDAT", zlib.compress(bytes(rows), 9))
           + pngChunk(b"IEND", b""))
    with open(destination, "wb") as f:
        f.write(png)


def trimTo(path):
    run("convert", path, "-trim", "+repage", "-bordercolor", "none", "-border", "8", path)


def render(name, kind, make, large, work):
    svgPath = os.path.join(work, name + ".svg")
    rawPath = os.path.join(work, name + ".raw.png")
    outPath = os.path.join(IMAGES, "%s.%s" % (name, kind))
    with open(svgPath, "w") as f:
        f.write(make().text())
    run("rsvg-convert", svgPath, "-o", rawPath)
    if large:
        trimTo(rawPath)
        width = int(subprocess.run(["identify", "-format", "%w", rawPath], capture_output=True, check=True,
                                   text=True).stdout)
        if width < MIN_TRIMMED_WIDTH:
            # Tall rigs lose more width to the trim than wide combos; draw
            # them larger so every amplifier keeps its detail when shown big.
            run("rsvg-convert", "-z", "%.4f" % (MIN_TRIMMED_WIDTH / width), svgPath, "-o", rawPath)
            trimTo(rawPath)
    if kind == "jpg":
        run("convert", rawPath, "-background", "#000000", "-flatten", "-strip", "-interlace", "none",
            "-sampling-factor", "4:2:0", "-quality", JPEG_QUALITY, outPath)
    elif large:
        writeIndexedPng(rawPath, outPath)
    else:
        run("convert", rawPath, "-strip", "-define", "png:compression-level=9", "-define", "png:compression-filter=5",
            "-define", "png:exclude-chunks=date,time", "PNG32:" + outPath)
    return outPath


def contactSheet(paths, work):
    sheet = os.path.join(work, "contact_sheet.png")
    run("montage", "-background", "#2b2724", "-fill", "#f4eee4", "-font", "DejaVu-Sans", "-pointsize", "13",
        "-label", "%f  %wx%h  %b", *paths, "-geometry", "300x300+10+10", "-tile", "6x", sheet)
    return sheet


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--work", default=os.path.join(os.path.dirname(HERE), "build", "artwork"),
                        help="folder for the SVGs, raw renders and the contact sheet")
    parser.add_argument("--only", nargs="*", help="render only these file names (without extension)")
    args = parser.parse_args()

    os.makedirs(args.work, exist_ok=True)
    os.makedirs(IMAGES, exist_ok=True)
    paths = []
    for name, kind, make, large in drawings():
        path = os.path.join(IMAGES, "%s.%s" % (name, kind))
        if not args.only or name in args.only:
            render(name, kind, make, large, args.work)
        paths.append(path)

    total = 0
    for path in paths:
        size = os.path.getsize(path)
        total += size
        print("%-32s %9d bytes" % (os.path.basename(path), size))
    print("%-32s %9d bytes" % ("total", total))
    print("contact sheet:", contactSheet(paths, args.work))


if __name__ == "__main__":
    main()
