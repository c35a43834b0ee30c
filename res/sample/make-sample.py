#!/usr/bin/env python3
"""Draws the bundled sample: a floor plan of 12 m x 8 m at 1:50 on an A4
landscape sheet at 200 dpi, stored as a bilevel CCITT G4 TIFF (needs
ImageMagick's convert). At 1:50 and 200 dpi one metre of the building is
20 mm on paper, 157.48 pixels."""
import os
import subprocess

M = 200 / 25.4 * 20   # pixels per metre of the building
OX, OY = 250, 120     # top-left corner of the outer walls, in pixels


def x(metres):
    return OX + metres * M


def y(metres):
    return OY + metres * M


def rect(x0, y0, x1, y1):
    return f"rectangle {x0:.2f},{y0:.2f} {x1:.2f},{y1:.2f}"


def line(x0, y0, x1, y1):
    return f"line {x0:.2f},{y0:.2f} {x1:.2f},{y1:.2f}"


def arc(x0, y0, x1, y1, a0, a1):
    return f"arc {x0:.2f},{y0:.2f} {x1:.2f},{y1:.2f} {a0},{a1}"


def text(px, py, s):
    return f"text {px:.2f},{py:.2f} '{s}'"


mvg = [
    "fill black", rect(x(0), y(0), x(12), y(8)),             # outer walls 0.2 m
    "fill white", rect(x(0.2), y(0.2), x(11.8), y(7.8)),
    "fill black", rect(x(4.95), y(0.2), x(5.05), y(7.8)),    # partitions 0.1 m
    rect(x(5.05), y(4.45), x(11.8), y(4.55)),
    "fill white",                                              # door openings 0.9 m
    rect(x(4.94), y(6.0), x(5.06), y(6.9)),
    rect(x(8.0), y(4.44), x(8.9), y(4.56)),
    rect(x(2.0), y(7.79), x(2.9), y(8.01)),
    rect(x(1.5), y(0.03), x(3.5), y(0.17)),                   # window
    "fill none", "stroke black", "stroke-width 2",
    line(x(5.05), y(6.0), x(5.95), y(6.0)), arc(x(4.15), y(5.1), x(5.95), y(6.9), 0, 90),
    line(x(8.0), y(4.55), x(8.0), y(5.45)), arc(x(7.1), y(3.65), x(8.9), y(5.45), 0, 90),
    line(x(2.0), y(7.8), x(2.0), y(6.9)), arc(x(1.1), y(6.9), x(2.9), y(8.7), 270, 360),
    # dimension lines 80 pixels outside the walls
    line(x(0), y(8) + 80, x(12), y(8) + 80),
    line(x(0), y(8) + 60, x(0), y(8) + 100), line(x(12), y(8) + 60, x(12), y(8) + 100),
    line(OX - 80, y(0), OX - 80, y(8)),
    line(OX - 100, y(0), OX - 60, y(0)), line(OX - 100, y(8), OX - 60, y(8)),
    "rectangle 1620,1500 2290,1630",                           # title block
    "stroke none", "fill black", "font DejaVu-Sans", "font-size 30",
    text(x(5.6), y(8) + 125, "12 000"),
    f"push graphic-context translate {OX - 95},{y(4.4):.2f} rotate -90 text 0,0 '8 000' pop graphic-context",
    "font-size 36",
    text(x(1.2), y(3.5), "LIVING"), text(x(7.3), y(2.2), "ROOM 1"), text(x(7.3), y(6.3), "ROOM 2"),
    "font-size 24",
    text(x(1.2), y(3.5) + 40, "4.75 x 7.60 m"),
    text(x(7.3), y(2.2) + 40, "6.75 x 4.25 m"),
    text(x(7.3), y(6.3) + 40, "6.75 x 3.25 m"),
    "font-size 30", text(1650, 1545, "FLOOR PLAN"),
    "font-size 24", text(1650, 1585, "SCALE 1:50   A4   200 dpi"),
    text(1650, 1615, "DIMENSIONS IN MILLIMETRES"),
]

here = os.path.dirname(os.path.abspath(__file__))
subprocess.run(["convert", "-size", "2339x1654", "xc:white", "-draw", "\n".join(mvg),
                "-threshold", "50%", "-monochrome", "-units", "PixelsPerInch",
                "-density", "200", "-compress", "Group4",
                os.path.join(here, "floorplan.tif")], check=True)
