#!/usr/bin/env python3
"""Converts the land outlines and the countries' borders of npm's world-atlas 2.0.2
(Natural Earth, TopoJSON) into the compact files the map carries: azmap/data/land-110m.bin,
land-50m.bin, borders-110m.bin and borders-50m.bin.

    python3 scripts/land_data.py PACKAGE_DIR [OUTPUT_DIR]

PACKAGE_DIR is the unpacked package (the folder holding land-110m.json and land-50m.json);
OUTPUT_DIR defaults to azmap/data beside this script's folder. The output is the same for
the same input, byte for byte.

The file, little-endian:
    "VLND", version byte 2,
    four doubles: longitude step, latitude step, longitude origin, latitude origin
        (degrees, east and north positive: point = origin + step * grid position),
    varint: number of rings,
    for each ring a varint of twice its count, plus 1 for a hole (a lake) of the polygon
        whose outline came last, then count grid positions, each as the zigzag varint
        difference from the one before (the first from 0, 0), longitude then latitude.
A ring is closed: its last point joins its first, which is not repeated.

The borders' file is the same but for its header, "VBRD" and version byte 1, and its
lines, which are open: each a varint of its count, then its grid positions as above. A
border is an arc of countries-*.json that two countries share; the coasts, and the cuts
of a country at the 180th meridian, are no border.
"""

import json
import struct
import sys
from pathlib import Path

SOURCES = {"land-110m.json": "land-110m.bin", "land-50m.json": "land-50m.bin"}
BORDER_SOURCES = {"countries-110m.json": "borders-110m.bin", "countries-50m.json": "borders-50m.bin"}


def varint(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def zigzag(value):
    return (value << 1) if value >= 0 else ((-value << 1) - 1)


def decoded_arcs(topology):
    """Every arc as grid positions: a quantised topology stores each position but the
    first as the difference from the one before."""
    if "transform" not in topology:
        sys.exit("the topology is not quantised: no transform")
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        positions = []
        for dx, dy in arc:
            x += dx
            y += dy
            positions.append((x, y))
        arcs.append(positions)
    return arcs


def ring_positions(ring, arcs):
    """A ring from its arcs: a negative index ~i is arc i walked backwards, and each arc
    starts where the one before ended."""
    positions = []
    for index in ring:
        arc = arcs[index] if index >= 0 else arcs[~index][::-1]
        positions.extend(arc if not positions else arc[1:])
    if positions and positions[0] == positions[-1]:
        positions.pop()
    return positions


def polygons(geometry):
    kind = geometry["type"]
    if kind == "Polygon":
        return [geometry["arcs"]]
    if kind == "MultiPolygon":
        return geometry["arcs"]
    if kind == "GeometryCollection":
        return [p for g in geometry["geometries"] for p in polygons(g)]
    return []


def convert(path):
    topology = json.loads(path.read_text(encoding="utf-8"))
    arcs = decoded_arcs(topology)
    origin_lat, step_lat = topology["transform"]["translate"][1], topology["transform"]["scale"][1]
    rings = []
    for polygon in polygons(topology["objects"]["land"]):
        for index, ring in enumerate(polygon):
            positions = ring_positions(ring, arcs)
            lats = [origin_lat + step_lat * y for _, y in positions]
            if len(positions) < 3:
                continue
            # the 1:50m Antarctica keeps, as a hole, the circle of 0.001 degrees round the
            # pole that was its southern edge before the outline was stitched: no land
            # is missing there
            if min(abs(lat) for lat in lats) > 89.99:
                continue
            rings.append((positions, index > 0))
    out = header(b"VLND\x02", topology)
    out += varint(len(rings))
    for positions, hole in rings:
        out += varint(2 * len(positions) + hole) + positions_data(positions)
    return bytes(out), len(rings), sum(len(r) for r, _ in rings)


def header(magic, topology):
    (step_lon, step_lat), (origin_lon, origin_lat) = topology["transform"]["scale"], topology["transform"]["translate"]
    return bytearray(magic) + struct.pack("<4d", step_lon, step_lat, origin_lon, origin_lat)


def positions_data(positions):
    out = bytearray()
    x0 = y0 = 0
    for x, y in positions:
        out += varint(zigzag(x - x0)) + varint(zigzag(y - y0))
        x0, y0 = x, y
    return out


def arc_indices(geometry):
    """Every arc a country's rings walk, either way, once."""
    return {index if index >= 0 else ~index for polygon in polygons(geometry) for ring in polygon for index in ring}


def convert_borders(path):
    topology = json.loads(path.read_text(encoding="utf-8"))
    arcs = decoded_arcs(topology)
    countries = {}
    for number, geometry in enumerate(topology["objects"]["countries"]["geometries"]):
        for index in arc_indices(geometry):
            countries.setdefault(index, set()).add(number)
    lines = [arcs[index] for index in sorted(countries) if len(countries[index]) > 1 and len(arcs[index]) > 1]
    out = header(b"VBRD\x01", topology)
    out += varint(len(lines))
    for positions in lines:
        out += varint(len(positions)) + positions_data(positions)
    return bytes(out), len(lines), sum(len(line) for line in lines)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip().splitlines()[3].strip())
    package = Path(sys.argv[1])
    output = Path(sys.argv[2]) if len(sys.argv) == 3 else Path(__file__).resolve().parent.parent / "azmap" / "data"
    output.mkdir(parents=True, exist_ok=True)
    for source, target in SOURCES.items():
        data, ring_count, point_count = convert(package / source)
        (output / target).write_bytes(data)
        print(f"{target}: {ring_count} rings, {point_count} points, {len(data)} bytes")
    for source, target in BORDER_SOURCES.items():
        data, line_count, point_count = convert_borders(package / source)
        (output / target).write_bytes(data)
        print(f"{target}: {line_count} lines, {point_count} points, {len(data)} bytes")


if __name__ == "__main__":
    main()
