"""Readers for the published star files in Debian's stellarium-data and
kstars-data packages.

Everything here is plain decoding: no selection, no rounding beyond what the
files themselves impose.
"""

import math
import re
import struct

STELLARIUM_STARS = "usr/share/stellarium/stars/default/"
STELLARIUM_WESTERN = "usr/share/stellarium/skycultures/western/"
KSTARS = "usr/share/kstars/"

# The three Hipparcos-level files; the deeper ones hold Tycho stars without
# parallaxes.
HIPPARCOS_FILES = ("stars_0_0v0_8.cat", "stars_1_0v0_8.cat", "stars_2_0v0_8.cat")

GREEK = {
    "α": "Alp", "β": "Bet", "γ": "Gam", "δ": "Del", "ε": "Eps", "ζ": "Zet",
    "η": "Eta", "θ": "The", "ι": "Iot", "κ": "Kap", "λ": "Lam", "μ": "Mu",
    "ν": "Nu", "ξ": "Xi", "ο": "Omi", "π": "Pi", "ρ": "Rho", "σ": "Sig",
    "τ": "Tau", "υ": "Ups", "φ": "Phi", "χ": "Chi", "ψ": "Psi", "ω": "Ome",
}


# ---------------------------------------------------------------- geometry

def _norm(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / n, v[1] / n, v[2] / n)


def _add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
            a[0] * b[1] - a[1] * b[0])


# Stellarium files its stars by the triangles of a subdivided icosahedron.
_G = 0.5 * (1.0 + math.sqrt(5.0))
_B = 1.0 / math.sqrt(1.0 + _G * _G)
_A = _B * _G
_CORNERS = [(_A, -_B, 0.0), (_A, _B, 0.0), (-_A, _B, 0.0), (-_A, -_B, 0.0),
            (0.0, _A, -_B), (0.0, _A, _B), (0.0, -_A, _B), (0.0, -_A, -_B),
            (-_B, 0.0, _A), (_B, 0.0, _A), (_B, 0.0, -_A), (-_B, 0.0, -_A)]
_TRIANGLES = [(1, 0, 10), (0, 1, 9), (0, 9, 6), (9, 8, 6), (0, 7, 10),
              (6, 7, 0), (7, 6, 3), (6, 8, 3), (11, 10, 7), (7, 3, 11),
              (3, 2, 11), (2, 3, 8), (10, 11, 4), (2, 4, 11), (5, 4, 2),
              (2, 8, 5), (4, 1, 10), (4, 5, 1), (5, 9, 1), (8, 9, 5)]


def _zones(level):
    corners = {}

    def visit(lev, index, c0, c1, c2):
        if lev == level:
            corners[index] = (c0, c1, c2)
            return
        e0 = _norm(_add(c1, c2))
        e1 = _norm(_add(c2, c0))
        e2 = _norm(_add(c0, c1))
        visit(lev + 1, index * 4 + 0, c0, e2, e1)
        visit(lev + 1, index * 4 + 1, e2, c1, e0)
        visit(lev + 1, index * 4 + 2, e1, e0, c2)
        visit(lev + 1, index * 4 + 3, e0, e1, e2)

    for i, t in enumerate(_TRIANGLES):
        visit(0, i, _CORNERS[t[0]], _CORNERS[t[1]], _CORNERS[t[2]])
    zones = []
    scale = 0.0
    for i in range(20 * 4 ** level):
        c0, c1, c2 = corners[i]
        centre = _norm(_add(_add(c0, c1), c2))
        axis0 = _norm(_cross((0.0, 0.0, 1.0), centre))
        axis1 = _cross(centre, axis0)
        for c in (c0, c1, c2):
            mu0 = _dot(_sub(c, centre), axis0)
            mu1 = _dot(_sub(c, centre), axis1)
            f = 1.0 / math.sqrt(1.0 - mu0 * mu0 - mu1 * mu1)
            scale = max(scale, abs(mu0) * f, abs(mu1) * f)
        zones.append((centre, axis0, axis1))
    return zones, scale / 0x7FFFFFFF


def read_stellarium_catalog(path):
    """Yields dicts: hip, component (1 = A, 2 = B, ...), ra, dec (degrees;
    J2000, at epoch 2000 for most stars but 1991.25 for some), v (in the
    file's 0.05-mag steps), plx (mas), bv (B-V in the file's steps) and sp
    (spectral index, see read_spectral_types)."""
    data = open(path, "rb").read()
    magic, kind, major, minor, level = struct.unpack_from("<5I", data, 0)
    mag_min, mag_range, mag_steps = struct.unpack_from("<iII", data, 20)
    if magic != 0x835F040A or kind != 0 or (major, minor) != (0, 8):
        raise ValueError("%s: not a Hipparcos-level star file" % path)
    zone_count = 20 * 4 ** level
    counts = struct.unpack_from("<%dI" % zone_count, data, 32)
    pos = 32 + 4 * zone_count
    zones, scale = _zones(level)
    for z in range(zone_count):
        centre, axis0, axis1 = zones[z]
        for _ in range(counts[z]):
            hip = data[pos] | (data[pos + 1] << 8) | (data[pos + 2] << 16)
            component = data[pos + 3]
            x0, x1 = struct.unpack_from("<ii", data, pos + 4)
            mag = data[pos + 13]
            bv = data[pos + 12]
            sp, = struct.unpack_from("<H", data, pos + 14)
            plx, = struct.unpack_from("<i", data, pos + 24)
            pos += 28
            if hip == 0:
                continue
            v = _norm((centre[0] + (axis0[0] * x0 + axis1[0] * x1) * scale,
                       centre[1] + (axis0[1] * x0 + axis1[1] * x1) * scale,
                       centre[2] + (axis0[2] * x0 + axis1[2] * x1) * scale))
            yield {
                "hip": hip,
                "component": component,
                "ra": math.degrees(math.atan2(v[1], v[0])) % 360.0,
                "dec": math.degrees(math.asin(max(-1.0, min(1.0, v[2])))),
                "v": (mag_min + mag * mag_range / mag_steps) / 1000.0,
                "plx": plx / 100.0,
                "bv": bv * 4.0 / 127.0 - 0.5,
                "sp": sp,   # line of the spectral-type file
            }
    if pos != len(data):
        raise ValueError("%s: trailing bytes" % path)


def read_spectral_types(path):
    """stars_hip_sp_*.cat: the spectral types, one a line; a record's
    spectral index is a line number (0, the empty first line: none)."""
    with open(path, encoding="utf-8") as f:
        return f.read().split("\n")


def _table(path):
    for line in open(path, encoding="utf-8"):
        if line.startswith("#") or not line.strip():
            continue
        yield line.rstrip("\n")


def read_proper_motions(path):
    out = {}
    for line in _table(path):
        f = line.split()
        out[int(f[0])] = (float(f[1]), float(f[2]))
    return out


def read_parallax_errors(path):
    out = {}
    for line in _table(path):
        f = line.split()
        out[int(f[0])] = float(f[1])
    return out


def read_parallax_error_decimals(path):
    """HIP -> number of decimals of its parallax error as the file writes it:
    four for the errors Gaia DR2 gives, two for the Hipparcos ones."""
    out = {}
    for line in _table(path):
        f = line.split()
        out[int(f[0])] = len(f[1].split(".")[1]) if "." in f[1] else 0
    return out


def read_hd_numbers(path):
    out = {}
    for line in _table(path):
        f = line.split("\t")
        if len(f) >= 4 and f[3].strip():
            out[int(f[0])] = int(f[3])
    return out


def read_designations(path):
    """name.fab: HIP -> list of (kind, text) in file order.

    kind is 'greek' ("Gam Phe", "Tau2 Lup"), 'flamsteed' ("70 Oph"),
    'lower' ("p Eri") or 'upper' ("P Cyg", "L2 Pup")."""
    out = {}
    for line in _table(path):
        hip_text, name = line.split("|", 1)
        hip = int(hip_text)
        parts = name.strip().split("_")
        if len(parts) != 2:
            continue  # component suffixes ("61_Cyg_A") are not designations
        letter, con = parts
        m = re.fullmatch(r"(\D+)(\d?)", letter)
        if letter[0] in GREEK and m and m.group(1) in GREEK:
            text = "%s%s %s" % (GREEK[m.group(1)], m.group(2), con)
            kind = "greek"
        elif letter.isdigit():
            text, kind = "%s %s" % (letter, con), "flamsteed"
        elif re.fullmatch(r"[a-z]\d?", letter):
            text, kind = "%s %s" % (letter, con), "lower"
        elif re.fullmatch(r"[A-Q]\d?", letter):
            text, kind = "%s %s" % (letter, con), "upper"
        else:
            continue
        entry = out.setdefault(hip, [])
        if (kind, text) not in entry:
            entry.append((kind, text))
    return out


def read_proper_names(path):
    """star_names.fab: HIP -> list of names in file order (the first is the
    one the sky culture shows)."""
    out = {}
    for line in _table(path):
        m = re.match(r'\s*(\d+)\|_\("(.*)"\)', line)
        if m:
            out.setdefault(int(m.group(1)), []).append(m.group(2))
    return out


def read_variable_names(path):
    out = {}
    for line in _table(path):
        f = line.split("\t")
        out[int(f[0])] = f[1].strip()
    return out


def read_kstars_text_catalog(path):
    """KStars' stars.dat (the Hipparcos catalogue of 1997 and Tycho, J2000 at
    epoch 2000): list of dicts with ra, dec (degrees), v (Johnson V to 0.01
    mag; for a Hipparcos entry of several components, their combined light)
    and plx (mas, 0.1-mas steps, the 1997 reduction)."""
    out = []
    pattern = re.compile(r"\s*([+-]\d+\.\d)([+-]\d+\.\d)(\d{5}\.\d)\s*([+-]?\d\d?\.\d\d)")
    for line in open(path, encoding="latin-1"):
        if line.startswith("#") or len(line) < 50:
            continue
        ra = (int(line[0:2]) + int(line[2:4]) / 60.0 + float(line[4:9]) / 3600.0) * 15.0
        sign = -1.0 if line[10] == "-" else 1.0
        dec = sign * (int(line[11:13]) + int(line[13:15]) / 60.0 + float(line[15:19]) / 3600.0)
        m = pattern.match(line[19:])
        if not m:
            continue
        out.append({"ra": ra, "dec": dec, "v": float(m.group(4)), "plx": float(m.group(3))})
    return out
