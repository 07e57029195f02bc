#!/usr/bin/env python3
"""Builds Vicinoscope's built-in star catalogue (src/catalog/catalog_data.cpp)
from the Hipparcos-based star files in Debian's stellarium-data and
kstars-data packages, plus the hand-kept tables in hand_tables.py.

Usage: make_catalog.py [--stellarium-deb F] [--kstars-deb F]
                       [--output FILE] [--report FILE] [--measured FILE]
Without the .deb paths it fetches both packages with `apt-get download`
into a temporary directory.  The output depends only on the inputs: running
it twice gives the same file byte for byte.
"""

import argparse
import hashlib
import math
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import hand_tables as HT  # noqa: E402
import star_sources as SRC  # noqa: E402

PACKAGES = {"stellarium-data": "0.22.2-1", "kstars-data": "5:3.6.2-2"}

STAR_COUNT = 7780
NAMED_COUNT = 3004
SATURATED = 4294967000
LY_PER_PC = 3.2616
MAX_COORDINATE = 1660256
# Places of the three untabulated stars too luminous for 32 bits.
SLOT_INDICES = [2354, 7758, 7778]
PICKER_START = [0, 493, 769, 2484, 2908]
PICKER_END = [434, 710, 2425, 2849, 3409]
PICKER_LENGTH = 3472
FILLERS = 59


# ------------------------------------------------------------------ inputs

def fetch_packages(workdir):
    """Downloads the two packages into workdir; returns {name: path}."""
    wanted = ["%s=%s" % (name, version) for name, version in PACKAGES.items()]
    subprocess.run(["apt-get", "download"] + wanted, cwd=workdir, check=True)
    found = {}
    for entry in sorted(os.listdir(workdir)):
        for name in PACKAGES:
            if entry.startswith(name + "_") and entry.endswith(".deb"):
                found[name] = os.path.join(workdir, entry)
    return found


def extract(deb, into):
    subprocess.run(["dpkg-deb", "-x", deb, into], check=True)


def sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


# Components closer than this are one star to the eye and to the bright-star
# lists: their light is added up.
COMBINE_ARCSEC = 10.0
# The L of a tabulated star shows its real V from the Sun within this margin
# (the catalogue's 0.1-mas parallax steps and integer L cost a little).
TABULATED_TOLERANCE = 0.15
# A tabulated star stands within its parallax error of its measured
# distance, and never farther off than this fraction.
TABULATED_DISTANCE_FRACTION = 0.05
# Epoch of the Hipparcos positions that some Stellarium records keep.
HIPPARCOS_EPOCH = 1991.25

# ------------------------------------------------------------- astronomy

def parallax_distance_ly(plx_mas):
    """Distance from a parallax rounded to 0.1 mas and floored at 0.5 mas,
    the catalogue's resolution: distant stars share a few exact distances."""
    tenths = max(5, int(math.floor(plx_mas * 10.0 + 0.5)))
    return LY_PER_PC * 10000.0 / tenths


def luminosity_from_absmag(m_abs):
    """Square of the distance (ly) at which the star shows magnitude 10."""
    return LY_PER_PC * LY_PER_PC * 10.0 ** (0.4 * (15.0 - m_abs))


def absmag(v, distance_ly):
    return v + 5.0 - 5.0 * math.log10(distance_ly / LY_PER_PC)


def stored_luminosity(m_abs):
    value = int(math.floor(luminosity_from_absmag(m_abs) + 0.5))
    return max(1, min(SATURATED, value))


def _rot_z(angle, v):
    c, s = math.cos(angle), math.sin(angle)
    return (c * v[0] - s * v[1], s * v[0] + c * v[1], v[2])


def _rot_y(angle, v):
    c, s = math.cos(angle), math.sin(angle)
    return (c * v[0] + s * v[2], v[1], -s * v[0] + c * v[2])


# IAU 1976 precession from J2000.0 back to B1900.0.
_T1900 = (2415020.3135 - 2451545.0) / 36525.0
_ARCSEC = math.pi / 180.0 / 3600.0
_ZETA = (2306.2181 * _T1900 + 0.30188 * _T1900 ** 2 + 0.017998 * _T1900 ** 3) * _ARCSEC
_Z = (2306.2181 * _T1900 + 1.09468 * _T1900 ** 2 + 0.018203 * _T1900 ** 3) * _ARCSEC
_THETA = (2004.3109 * _T1900 - 0.42665 * _T1900 ** 2 - 0.041833 * _T1900 ** 3) * _ARCSEC


def direction_1900(ra_deg, dec_deg, pm_ra, pm_dec, epoch=2000.0):
    """Unit vector of a J2000 position of the given epoch moved to epoch 1900
    with its proper motion (mas/yr) and precessed to the equinox of 1900, in
    which the catalogue's axes are set."""
    years = _T1900 * 100.0 - (epoch - 2000.0)
    dec = dec_deg + pm_dec * years / 3.6e6
    cos_dec = max(1e-9, math.cos(math.radians(dec_deg)))
    ra = ra_deg + pm_ra * years / 3.6e6 / cos_dec
    a, d = math.radians(ra), math.radians(dec)
    v = (math.cos(d) * math.cos(a), math.cos(d) * math.sin(a), math.sin(d))
    v = _rot_z(_ZETA, v)
    v = _rot_y(-_THETA, v)
    v = _rot_z(_Z, v)
    return v


def combined_magnitude(mags):
    """The magnitude of the summed light of several stars."""
    return -2.5 * math.log10(sum(10.0 ** (-0.4 * m) for m in mags))


def apparent_at(m_abs, distance_ly):
    return m_abs + 5.0 * math.log10(distance_ly / LY_PER_PC) - 5.0


def separation_arcsec(a, b):
    d_ra = ((a["ra"] - b["ra"] + 180.0) % 360.0 - 180.0) * math.cos(math.radians(a["dec"]))
    return math.hypot(d_ra, a["dec"] - b["dec"]) * 3600.0


# ------------------------------------------------------------------ stars

class Star:
    """One real star of the pool, before it gets a catalogue index."""

    def __init__(self, key, ra, dec, pm, plx, v, epoch=2000.0, plx_error=None):
        self.key = key          # "HIP 1234" or the hand table's name
        self.hip = None
        self.ra, self.dec = ra, dec
        self.epoch = epoch      # of ra, dec
        self.pm = pm
        self.plx = plx          # mas, as published
        self.plx_error = plx_error
        self.plx_1997 = None    # KStars' Hipparcos 1997 value, where matched
        self.v = v              # the light of every component within COMBINE_ARCSEC
        self.v_brightest = v    # the brightest component alone
        self.merged = []        # keys of stars whose light was added
        self.placement = None   # why the distance is not the parallax's
        self.designations = []  # (kind, text) from name.fab
        self.proper = None      # first western proper name, ASCII
        self.variable = None    # GCVS name
        self.hd = None
        self.classic = None     # hand-kept nearby-star name
        self.name = None        # name the catalogue stores
        self.name_kind = None
        self.abs_mag_table = None
        self.distance = parallax_distance_ly(plx)
        self.set_distance(self.distance)

    def set_distance(self, distance_ly):
        self.distance = distance_ly
        self.m_abs = absmag(self.v, distance_ly)
        self.l_real = luminosity_from_absmag(self.m_abs)
        self._xyz = None

    @property
    def xyz(self):
        if self._xyz is None:
            self._xyz = self.position()
        return self._xyz

    @property
    def dist2(self):
        x, y, z = self.xyz
        return x * x + y * y + z * z

    @property
    def overbright(self):
        return self.l_real + 0.5 >= SATURATED + 1

    def position(self):
        u = direction_1900(self.ra, self.dec, self.pm[0], self.pm[1], self.epoch)
        return tuple(int(math.floor(256.0 * self.distance * c + 0.5)) for c in u)


def ascii_name(text):
    """Proper names with their accents removed; None where that does not give
    1..16 characters of the catalogue's alphabet."""
    import unicodedata
    plain = unicodedata.normalize("NFKD", text).encode("ascii", "ignore").decode()
    if 1 <= len(plain) <= 16 and all(c.isalnum() or c in " '$+-/" for c in plain):
        return plain
    return None


def hand_row(row):
    """A hand-table row as (name, kind, ra, dec, pm_ra, pm_dec, plx, V), with
    the components' light added up."""
    (rh, rm, rs), (sg, dd, dm, ds) = row.ra, row.dec
    ra = (rh + rm / 60.0 + rs / 3600.0) * 15.0
    dec = sg * (dd + dm / 60.0 + ds / 3600.0)
    v = round(combined_magnitude(row.v), 3)
    return row.name, row.kind, ra, dec, row.pm_ra, row.pm_dec, row.plx, v


def load_pool(root, log, errors):
    stel = os.path.join(root, SRC.STELLARIUM_STARS)
    records = {}
    for name in SRC.HIPPARCOS_FILES:
        for r in SRC.read_stellarium_catalog(os.path.join(stel, name)):
            records.setdefault(r["hip"], {}).setdefault(r["component"], r)
    pms = SRC.read_proper_motions(os.path.join(stel, "hip_pm.dat"))
    hds = SRC.read_hd_numbers(os.path.join(stel, "cross-id.dat"))
    desig = SRC.read_designations(os.path.join(stel, "name.fab"))
    variables = SRC.read_variable_names(os.path.join(stel, "gcvs_hip_part.dat"))
    proper = SRC.read_proper_names(os.path.join(root, SRC.STELLARIUM_WESTERN, "star_names.fab"))
    vcat = SRC.read_kstars_text_catalog(os.path.join(root, SRC.KSTARS, "stars.dat"))
    log("Hipparcos records with a HIP number: %d" % len(records))

    grid = {}
    for i, k in enumerate(vcat):
        grid.setdefault((int(math.floor(k["dec"] * 10)), int(math.floor(k["ra"] * 10))), []).append(i)

    def nearest_in_kstars(probe, v):
        best = None
        cd, cr = int(math.floor(probe["dec"] * 10)), int(math.floor(probe["ra"] * 10))
        for dd in (-1, 0, 1):
            for dr in (-1, 0, 1):
                for i in grid.get((cd + dd, (cr + dr) % 3600), ()):
                    k = vcat[i]
                    sep = separation_arcsec(probe, k)
                    if sep < 5.0 and abs(k["v"] - v) < 0.6:
                        if best is None or (sep, i) < best:
                            best = (sep, i)
        return best

    def shifted(r, pm, years):
        cos_dec = max(1e-6, math.cos(math.radians(r["dec"])))
        return {"ra": (r["ra"] + pm[0] * years / 3.6e6 / cos_dec) % 360.0,
                "dec": r["dec"] + pm[1] * years / 3.6e6}

    def kstars_match(r, v, pm):
        """KStars' record of the star and the epoch of Stellarium's position.
        KStars gives every position at epoch 2000; Stellarium keeps some at
        the Hipparcos epoch 1991.25, which shows where the star is found
        8.75 years of proper motion away."""
        at_2000 = nearest_in_kstars(r, v)
        at_1991 = nearest_in_kstars(shifted(r, pm, 2000.0 - HIPPARCOS_EPOCH), v)
        telling = math.hypot(pm[0], pm[1]) * (2000.0 - HIPPARCOS_EPOCH) / 1000.0 >= 1.0
        if at_1991 and telling and (at_2000 is None or at_1991 < at_2000):
            return vcat[at_1991[1]], HIPPARCOS_EPOCH
        if at_2000:
            return vcat[at_2000[1]], 2000.0
        # Positions of a few stars differ the other way round.
        other = nearest_in_kstars(shifted(r, pm, HIPPARCOS_EPOCH - 2000.0), v)
        return (vcat[other[1]] if other else None), 2000.0

    pool = []
    matched = 0
    for hip in sorted(records):
        comps = sorted(records[hip].values(), key=lambda c: (c["v"], c["component"]))
        r = comps[0]
        close = [c for c in comps if separation_arcsec(r, c) <= COMBINE_ARCSEC]
        # Stellarium keeps V in 0.05-mag steps: take the middle of each step.
        v_steps = combined_magnitude([c["v"] + 0.025 for c in close])
        pm = pms.get(hip, (0.0, 0.0))
        k, epoch = kstars_match(r, v_steps, pm)
        if k is None:
            v = round(v_steps, 3)
        else:
            v = k["v"]
            matched += 1
        s = Star("HIP %d" % hip, r["ra"], r["dec"], pm, r["plx"], v, epoch, errors.get(hip))
        s.hip = hip
        s.plx_1997 = k["plx"] if k else None
        if len(close) > 1:
            s.v_brightest = r["v"] + 0.025
            s.merged = ["HIP %d %s" % (hip, "ABCDEFGH"[c["component"] - 1]) if 1 <= c["component"] <= 8
                        else "HIP %d (another record)" % hip for c in close[1:]]
        s.designations = desig.get(hip, [])
        s.variable = variables.get(hip)
        s.hd = hds.get(hip)
        for n in proper.get(hip, []):
            plain = ascii_name(n)
            if plain:
                s.proper = plain
                break
        pool.append(s)
    log("V to 0.01 mag from KStars' Hipparcos table for %d of them" % matched)
    log("positions at epoch 1991.25: %d" % sum(1 for s in pool if s.epoch != 2000.0))

    by_hip = {s.hip: s for s in pool}
    for table, kind in ((HT.NEARBY_NAMES, "classic"), (HT.NEARBY_NUMBERS, "number")):
        for hip, name, rh, rm, dd, dm, v in table:
            s = by_hip[hip]
            ra = (rh + rm / 60.0) * 15.0
            dec = math.copysign(abs(dd) + dm / 60.0, dd)
            sep = separation_arcsec({"ra": s.ra, "dec": s.dec}, {"ra": ra, "dec": dec}) / 60.0
            if sep > 5.0 or abs(s.v - v) > 0.5:
                raise SystemExit("%s does not fit HIP %d (%.1f', V %.2f)" % (name, hip, sep, s.v))
            s.classic = (kind, name)

    near = [s for s in pool if s.plx > 100.0]
    for row in HT.MISSING_NEARBY:
        name, kind, ra, dec, pmra, pmdec, plx, v = hand_row(row)
        for other in near:
            if separation_arcsec({"ra": other.ra, "dec": other.dec}, {"ra": ra, "dec": dec}) < 300:
                raise SystemExit("%s is in the Hipparcos files after all (%s)" % (name, other.key))
        s = Star(name, ra, dec, (pmra, pmdec), plx, v)
        if len(row.v) > 1:
            s.v_brightest = min(row.v)
            s.merged = ["%s %s" % (name, "ABCDEFGH"[k]) for k in range(1, len(row.v))]
        s.classic = (kind, name)
        pool.append(s)
    return pool, by_hip, desig


# ----------------------------------------------------------------- naming

GREEK_ABBREVIATIONS = set(SRC.GREEK.values())
DESIGNATION_RANK = {"greek": 0, "flamsteed": 1, "lower": 2}


def designation(star):
    """(kind, text) of the star's letter or number designation: Bayer before
    Flamsteed before lower-case Latin letters; then a variable-star name
    (which is also how the upper-case Latin letters are used: "P Cyg")."""
    ranked = sorted((DESIGNATION_RANK[k], i, k, t)
                    for i, (k, t) in enumerate(star.designations) if k in DESIGNATION_RANK)
    if ranked:
        return ranked[0][2], ranked[0][3]
    if star.variable:
        return "variable", star.variable
    return None


def catalogue_number(star):
    if star.hd:
        return "HD %d" % star.hd
    return "HIP %d" % star.hip


def designation_group(name):
    """Picker column 2 groups: 0 letter designations, 1 Flamsteed numbers,
    2 variable-star names."""
    first = name.split(" ")[0]
    if first[0].isdigit():
        return 1
    stem = first.rstrip("0123456789")
    if stem in GREEK_ABBREVIATIONS or (len(stem) == 1 and stem.islower()):
        return 0
    if name in ("Alpha Centauri", "Proxima Centauri"):
        return 0
    return 2


# ----------------------------------------------------------------- layout

class Layout:
    def __init__(self, log):
        self.rows = [None] * STAR_COUNT   # Star or a given-row marker
        self.log = log
        self.used = set()
        self.notes = []                   # descriptive figures reached

    def put(self, index, star, name=None, kind=None):
        if self.rows[index] is not None:
            raise SystemExit("index %d filled twice" % index)
        if star.key in self.used:
            raise SystemExit("%s placed twice" % star.key)
        self.rows[index] = star
        self.used.add(star.key)
        if index < NAMED_COUNT:
            star.name, star.name_kind = name, kind

    def free(self, star):
        return star.key not in self.used


def drop_companions(pool, log):
    """A fainter star within 60" of a brighter one at a compatible parallax is
    its companion: the catalogue keeps one star per close system, with the
    light of every companion it leaves out added to it."""
    bands = {}
    for s in pool:
        bands.setdefault(int(math.floor(s.dec * 60.0)), []).append(s)
    dropped = {}
    for s in sorted(pool, key=lambda s: (s.v, s.key)):
        if s.plx < 5.0 or s.key in dropped:
            continue
        band = int(math.floor(s.dec * 60.0))
        for db in (-1, 0, 1):
            for o in bands.get(band + db, ()):
                if o is s or o.key in dropped or (o.v, o.key) < (s.v, s.key):
                    continue
                if abs(o.plx - s.plx) > max(2.0, 0.2 * max(o.plx, s.plx)):
                    continue
                sep = separation_arcsec({"ra": s.ra, "dec": s.dec}, {"ra": o.ra, "dec": o.dec})
                if sep < 60.0:
                    # Left out, so its light goes to the star that stands
                    # for the system (61 Cyg B is 31" from A).
                    dropped[o.key] = s
                    s.v = round(combined_magnitude([s.v, o.v]), 3)
                    s.merged = s.merged + [o.key] + o.merged
                    s.set_distance(s.distance)
    log("close companions left out: %d, their light added to %d stars"
        % (len(dropped), len({id(s) for s in dropped.values()})))
    return [s for s in pool if s.key not in dropped]


def significant(star):
    """The parallax is a measurement: above three times its error."""
    return star.plx_error is not None and star.plx > 3.0 * star.plx_error


def fits_coordinates(star):
    x, y, z = star.xyz
    return x != 65535 and max(abs(x), abs(y), abs(z)) <= MAX_COORDINATE


class Fixed:
    """A row whose values are given rather than computed: the Sun and the
    catalogue's given rows for stars no published file here identifies."""

    def __init__(self, key, name, x, y, z, lum, v=None):
        self.key, self.name, self.v = key, name, v
        self.name_kind = "proper" if name else None
        self.xyz, self.lum = (x, y, z), lum
        self.hip = None
        self.abs_mag_table = None


def nearby_kind(star):
    """Naming of the stars shown for their nearness: their classic name or
    number from the hand tables, else their designation."""
    if star.classic:
        kind, name = star.classic
        return name, kind
    d = designation(star)
    if d:
        return d[1], d[0]
    return catalogue_number(star), "number"


def given_row_magnitude(index):
    _, x, y, z, lum = HT.GIVEN_ROWS[index]
    d = math.sqrt(x * x + y * y + z * z) / 256.0
    m_abs = 15.0 - 5.0 * math.log10(math.sqrt(lum) / LY_PER_PC)
    return m_abs + 5.0 * math.log10(d / LY_PER_PC) - 5.0


def check_given_row_stars(pool, log):
    """Finds the real stars in the direction and at the brightness of given
    rows and checks the match; they keep their real places besides."""
    found = {}
    for s in pool:
        for index, (key, max_angle, max_dv) in HT.GIVEN_ROW_STARS.items():
            if s.key != key:
                continue
            _, gx, gy, gz, _ = HT.GIVEN_ROWS[index]
            x, y, z = s.position()
            cos_angle = (x * gx + y * gy + z * gz) / math.sqrt(
                float(x * x + y * y + z * z) * float(gx * gx + gy * gy + gz * gz))
            angle = math.degrees(math.acos(min(1.0, cos_angle)))
            dv = abs(s.v - given_row_magnitude(index))
            if angle > max_angle or dv > max_dv:
                raise SystemExit("%s does not match row %d (%.3f deg, %.2f mag)" % (key, index, angle, dv))
            log("row %d is %s (%.3f deg, V %.2f against %.2f)" % (index, key, angle, s.v, given_row_magnitude(index)))
            found[index] = s
    if len(found) != len(HT.GIVEN_ROW_STARS):
        raise SystemExit("stars behind given rows not found")
    return found


# Every star of the sources at least this bright from the Sun has a place in
# the catalogue (its own, or its light in a placed star, or a placed brighter
# companion within 60"), except the ones named here with their reason. A rule
# that drops another one (loosen the 3-sigma fit to 2 sigma and mu Sgr and
# Chi Aur go, and 206 indices move) stops both generators.
KEPT_MAGNITUDE = 5.0
ALLOWED_LEFT_OUT = {
    "HIP 6242": "too luminous for 32 bits at any distance within 3 sigma of its parallax",
}


def dropped_bright_stars(source, lay):
    """The stars of `source` (the pool before any rule) at V <= KEPT_MAGNITUDE
    that the layout left out without a reason in ALLOWED_LEFT_OUT."""
    placed = [r for r in lay.rows if isinstance(r, Star)] + list(lay.given_row_stars.values())
    keys = set()
    for s in placed:
        keys.add(s.key)
        keys.update(s.merged)
    dropped = []
    for s in source:
        if s.v > KEPT_MAGNITUDE or s.key in keys or s.key in ALLOWED_LEFT_OUT:
            continue
        here = {"ra": s.ra, "dec": s.dec}
        if any(abs(p.dec - s.dec) < 0.02 and separation_arcsec(here, {"ra": p.ra, "dec": p.dec}) < 60.0
               for p in placed):
            continue
        dropped.append(s)
    return dropped


def build(pool, log):
    source = list(pool)
    lay = Layout(log)
    lay.given_row_stars = check_given_row_stars(pool, log)
    pool = drop_companions(pool, log)
    by_designation = {}
    for s in pool:
        for _, text in s.designations:
            by_designation.setdefault(text, []).append(s)

    def find(text):
        found = by_designation.get(text, [])
        if len(found) != 1:
            raise SystemExit("designation %s names %d stars" % (text, len(found)))
        return found[0]

    # -- the tabulated stars stand at their measured distances, with the L
    #    their V gives there (saturated where it does not fit in 32 bits;
    #    the table then still gives the status lines a magnitude).  The
    #    status lines show the table's absolute magnitudes as they stand.
    tabulated = []
    for i, (text, name, m_abs) in enumerate(HT.FAMOUS, start=1):
        s = find(text)
        if s.proper != name and s.proper:
            log("star %d %s: Stellarium's western name is %s" % (i, name, s.proper))
        tabulated.append((i, s, name, "proper", m_abs))
    for i, (text, m_abs) in enumerate(HT.LUMINOUS, start=102):
        tabulated.append((i, find(text), text, "greek", m_abs))
    for i, s, name, kind, m_abs in tabulated:
        s.abs_mag_table = m_abs
    lay.tabulated = [(i, name, s) for i, s, name, _, _ in tabulated]
    tab_keys = {s.key for _, s, _, _, _ in tabulated}

    # -- stars too luminous for 32 bits: the three most luminous whose
    #    parallax is a measurement (above 3 sigma) keep their distance and
    #    fill the untabulated saturated places.  Of the others, a star whose
    #    parallax here is no measurement takes the 1997 reduction's value
    #    where that lies within the error range and lets it fit; the rest move to the near end of
    #    their parallax's error range (at most 3 sigma) where they fit, or
    #    are left out.
    over = [s for s in pool if s.overbright and s.key not in tab_keys]
    slot_stars = sorted((s for s in over if significant(s) and fits_coordinates(s)),
                        key=lambda s: (-s.l_real, s.key))[:3]
    if len(slot_stars) < 3:
        raise SystemExit("fewer than three saturating stars with a measured parallax")
    # The farthest closes the last run at 7778, the nearest stands at 7758
    # with the stars between them after it, the middle one closes 2036-2354.
    near_slot, middle_slot, far_slot = sorted(slot_stars, key=distance_key)
    slot_stars = [middle_slot, near_slot, far_slot]
    for s in slot_stars:
        log("saturated place: %s V %.2f, parallax %.2f +- %.2f mas, %.1f ly"
            % (s.key, s.v, s.plx, s.plx_error, s.distance))
    slot_keys = {s.key for s in slot_stars}
    left_out = set()
    for s in sorted(over, key=lambda s: s.key):
        if s.key in slot_keys:
            continue
        sigma = s.plx_error or 0.0
        if not significant(s) and s.plx_1997 and abs(s.plx_1997 - s.plx) <= 3.0 * sigma:
            s.set_distance(parallax_distance_ly(s.plx_1997))
            if not s.overbright:
                s.placement = "1997"
                lay.notes.append("%s (V %.2f, parallax %.2f +- %.2f mas here) placed by the 1997 parallax "
                                 "%.1f mas at %.1f ly" % (s.key, s.v, s.plx, sigma, s.plx_1997, s.distance))
                continue
        tenths = max(5, int(math.floor(s.plx * 10.0 + 0.5)))
        while True:
            tenths += 1
            s.set_distance(LY_PER_PC * 10000.0 / tenths)
            if not s.overbright:
                break
        if tenths / 10.0 - s.plx <= 3.0 * sigma:
            s.placement = "fit"
            lay.notes.append("%s (V %.2f, parallax %.2f +- %.2f mas) moved to %.1f ly to fit 32 bits"
                             % (s.key, s.v, s.plx, sigma, s.distance))
        else:
            left_out.add(s.key)
            lay.notes.append("%s left out: too luminous to store" % s.key)
    pool = [s for s in pool if s.key not in left_out and (s.key in tab_keys or fits_coordinates(s))]

    lay.by_designation = by_designation
    lay.slot_stars = slot_stars
    lay.put(0, Fixed("Sun", "Sol", 0, 0, 0, 122141, v=-26.74), "Sol", "proper")
    for i, s, name, kind, _ in tabulated:
        lay.put(i, s, name, kind)

    def free(pred):
        return [s for s in pool if lay.free(s) and s.key not in slot_keys and pred(s)]

    # -- 114..116: three faint nearby stars, the intrinsically faintest
    #    within 32.6 ly that go by a name or number.
    faint = sorted(free(lambda s: s.distance <= 32.6 and s.classic), key=lambda s: (-s.m_abs, s.key))[:3]
    for i, s in zip(range(114, 117), sorted(faint, key=lambda s: (s.distance, s.key))):
        lay.put(i, s, *nearby_kind(s))

    # -- 54..101: the nearest stars that go by a name, a number of the nearby
    #    star lists or a designation: Proxima, the twenty nearest after it,
    #    36 Oph, and the nearest beyond it.
    eligible = sorted(free(lambda s: s.distance <= 60.0 and (s.classic or designation(s))),
                      key=lambda s: (s.distance, s.key))
    oph = next(s for s in eligible if s.classic and s.classic[1] == "36 Oph")
    inner = [s for s in eligible if s.distance < oph.distance][:21]
    outer = [s for s in eligible if s.distance > oph.distance][:26]
    if inner[0].classic[1] != "Proxima Centauri":
        raise SystemExit("Proxima is not the nearest star")
    for i, s in enumerate(inner + [oph] + outer, start=54):
        lay.put(i, s, *nearby_kind(s))
    lay.notes.append("stars 54-101 reach %.2f ly (36 Oph at 75: %.2f ly)" % (outer[-1].distance, oph.distance))

    # -- 108..113: the next most luminous designated stars.
    luminous = sorted(free(lambda s: designation(s) and designation(s)[0] != "variable"),
                      key=lambda s: (s.m_abs, s.key))[:6]
    for i, s in enumerate(luminous, start=108):
        lay.put(i, s, *nearby_kind(s))

    # -- 117..256: the brightest stars with a proper name.
    proper = sorted(free(lambda s: s.proper and not s.classic), key=lambda s: (s.v, s.key))[:140]
    for i, s in enumerate(proper, start=117):
        lay.put(i, s, s.proper, "proper")
    lay.notes.append("stars 117-256 (proper names) reach V %.2f" % proper[-1].v)

    # -- 257..1869: the brightest designated stars of absolute magnitude
    #    -6.0 to 6.0, most luminous first.
    desig = sorted(free(lambda s: designation(s) and -6.0 <= s.m_abs <= 6.0),
                   key=lambda s: (s.v, s.key))[:1613]
    lay.notes.append("stars 257-1869 (designations) reach V %.2f" % desig[-1].v)
    for i, s in enumerate(sorted(desig, key=lambda s: (s.m_abs, s.key)), start=257):
        lay.put(i, s, *nearby_kind(s))

    place_runs(lay, pool, slot_stars)
    dropped = dropped_bright_stars(source, lay)
    if dropped:
        raise SystemExit("stars of V %.1f or brighter left out by the catalogue's rules: %s"
                         % (KEPT_MAGNITUDE, ", ".join("%s (V %.2f)" % (s.key, s.v)
                                                      for s in sorted(dropped, key=lambda s: s.key))))
    return lay


def run_name(star):
    """Stars of the distance runs go by their catalogue number, or by the
    name the hand tables give a nearby one."""
    if star.classic:
        kind, name = star.classic
        return name, kind
    return catalogue_number(star), "number"


def distance_key(s):
    """Runs go by the catalogue distance (from the rounded parallax); equal
    distances by luminosity."""
    return (s.distance, s.l_real, s.key)


def table_distance_key(s):
    """The nearest column goes by the distance the tables give."""
    return (s.dist2, s.key)


def place_runs(lay, pool, slot_stars):
    slot_keys = {s.key for s in slot_stars}
    for index, (name, x, y, z, lum) in sorted(HT.GIVEN_ROWS.items()):
        if index >= NAMED_COUNT - 1:
            lay.put(index, Fixed("given row %d" % index, name, x, y, z, lum), name, None)

    def free(pred):
        return sorted((s for s in pool if lay.free(s) and s.key not in slot_keys and pred(s)),
                      key=distance_key)

    # -- the nearest 500 stars (the picker's nearest column with the Sun):
    #    the 50 apparently faintest not yet placed are anonymous and open the
    #    last run; the farthest of them closes the named ones at 2537.
    ordered = sorted(pool, key=table_distance_key)
    near = ordered[:500]
    edge = near[-1]
    if ordered[500].dist2 == edge.dist2:
        raise SystemExit("the 500th and 501st nearest stars are equally far")
    rest = [s for s in near if lay.free(s)]
    if not lay.free(edge):
        raise SystemExit("the 500th nearest star %s is placed already" % edge.key)
    anon = sorted((s for s in rest if s is not edge and not s.classic), key=lambda s: (-s.v, s.key))[:50]
    anon_keys = {s.key for s in anon}
    named_near = sorted((s for s in rest if s.key not in anon_keys), key=lambda s: (s.distance, s.dist2, s.key))
    head = named_near[-183:]
    if head[-1] is not edge:
        raise SystemExit("the farthest nearby star does not close its run")
    run_a = named_near[:-183]
    lay.notes.append("nearest column: the Sun and 500 stars out to %.2f ly (%s)" % (edge.distance, edge.key))
    if len(run_a) > 166:
        raise SystemExit("%d named nearby stars do not fit 1870-2035" % len(run_a))
    for i, s in enumerate(head, start=2355):
        lay.put(i, s, *run_name(s))

    beyond = free(lambda s: s.distance > edge.distance and s.key not in anon_keys)
    named_far = beyond[:465]
    for i, s in enumerate(named_far, start=2538):
        lay.put(i, s, *run_name(s))
    lay.notes.append("stars 2538-3002 run from %.2f to %.2f ly (given rows 3003 and 3004: 65.23, 65.36 ly)"
                     % (named_far[0].distance, named_far[-1].distance))
    fill = beyond[465:465 + 166 - len(run_a)]
    for i, s in enumerate(run_a + fill, start=1870):
        lay.put(i, s, *run_name(s))
    unnamed = beyond[465 + len(fill):465 + len(fill) + 2560]
    for i, s in enumerate(unnamed, start=3005):
        lay.put(i, None and s or s)
    lay.notes.append("stars 3005-5564 run from %.2f to %.2f ly" % (unnamed[0].distance, unnamed[-1].distance))

    # -- 2036..2354: the brightest stars left nearer than the first
    #    saturated star, by distance; that star closes the run.
    closing = distance_key(slot_stars[0])
    bright = sorted(free(lambda s: s.key not in anon_keys and distance_key(s) < closing),
                    key=lambda s: (s.v, s.key))[:318]
    run_b = sorted(bright + [slot_stars[0]], key=distance_key)
    if run_b[-1] is not slot_stars[0]:
        raise SystemExit("the saturated star does not close its run")
    for i, s in enumerate(run_b, start=2036):
        lay.put(i, s, *run_name(s))
    lay.notes.append("stars 2036-2354 reach V %.2f" % bright[-1].v)

    # -- 5565..7778: the anonymous nearby stars, then the brightest stars
    #    left, by distance.  The two other saturated stars keep their
    #    measured distances at 7758 and 7778, so the run takes the brightest
    #    stars left nearer than the first and, between the two, just as many
    #    as fill 7759-7777.
    mid, far = distance_key(slot_stars[1]), distance_key(slot_stars[2])
    between = 7778 - 7758 - 1
    upper = sorted(free(lambda s: s.key not in anon_keys and mid < distance_key(s) < far),
                   key=lambda s: (s.v, s.key))[:between]
    lower = sorted(free(lambda s: s.key not in anon_keys and distance_key(s) < mid),
                   key=lambda s: (s.v, s.key))[:2214 - 50 - 2 - between]
    if len(upper) != between:
        raise SystemExit("too few stars between the saturated stars %s and %s"
                         % (slot_stars[1].key, slot_stars[2].key))
    last = lower + upper
    lay.notes.append("stars 5615-7778 reach V %.2f" % max(s.v for s in last))
    run_d = (sorted(anon, key=distance_key) + sorted(lower, key=distance_key) + [slot_stars[1]]
             + sorted(upper, key=distance_key) + [slot_stars[2]])
    for i, s in enumerate(run_d, start=5565):
        lay.put(i, s)


# ----------------------------------------------------------------- tables

def table_absmag(index, lum):
    """absoluteMagnitude() exactly as the program computes it."""
    if index <= 53:
        return HT_ABSMAG[index]
    if 102 <= index <= 107:
        return HT_ABSMAG[index]
    return 15.0 - 5.0 * math.log10(math.sqrt(float(lum)) / LY_PER_PC)


HT_ABSMAG = {0: 4.85}
HT_ABSMAG.update({i: m for i, (_, _, m) in enumerate(HT.FAMOUS, start=1)})
HT_ABSMAG.update({i: m for i, (_, m) in enumerate(HT.LUMINOUS, start=102)})


def tables(lay):
    xs, ys, zs, lums, names = [], [], [], [], []
    for index, row in enumerate(lay.rows):
        x, y, z = row.xyz
        if isinstance(row, Fixed):
            lum = row.lum
        else:
            lum = stored_luminosity(row.m_abs)
        given = HT.GIVEN_ROWS.get(index)
        if given is not None:
            x, y, z, lum = given[1:]
        xs.append(x)
        ys.append(y)
        zs.append(z)
        lums.append(lum)
        if index < NAMED_COUNT:
            names.append(row.name if given is None or given[0] is None else given[0])
    return xs, ys, zs, lums, names


def in_designation_column(name, kind):
    if kind in ("greek", "flamsteed", "lower", "variable"):
        return True
    if kind in ("proper", "classic"):
        return name in ("Alpha Centauri", "Proxima Centauri") or name[0].isdigit()
    return False


def column0_v(lay, index):
    """The V by which the brightest-first column goes: for a given row, the
    magnitude from the Sun the program shows for it (Alpha Centauri -0.01,
    though A and B together give -0.27), else the star's."""
    if index in HT.GIVEN_ROWS:
        _, x, y, z, lum = HT.GIVEN_ROWS[index]
        return round(apparent_from_sun(index, x, y, z, lum), 2)
    return lay.rows[index].v


def picker(lay, xs, ys, zs, lums, names):
    named = range(0, NAMED_COUNT - 1)   # 3003's empty name is the filler
    kinds = [lay.rows[i].name_kind for i in named]
    col0 = [0] + sorted((i for i in named if i > 0), key=lambda i: (column0_v(lay, i), i))[:433]
    col1 = sorted((i for i in named if kinds[i] in ("proper", "classic")),
                  key=lambda i: (names[i].encode(), i))

    def col2_key(i):
        group = designation_group(names[i])
        if group == 1:
            number = int(names[i].split(" ")[0])
            return (group, number, names[i].encode(), i)
        return (group, 0, names[i].encode(), i)
    col2 = sorted((i for i in named if in_designation_column(names[i], kinds[i])), key=col2_key)
    col3 = sorted(named, key=lambda i: (table_absmag(i, lums[i]), i))[:365]
    dist2 = [xs[i] * xs[i] + ys[i] * ys[i] + zs[i] * zs[i] for i in range(STAR_COUNT)]
    col4 = sorted(range(STAR_COUNT), key=lambda i: (dist2[i], i))[:501]
    return [col0, col1, col2, col3, col4]


def picker_list(cols):
    out = []
    for c, col in enumerate(cols):
        if len(out) != PICKER_START[c] or len(col) != PICKER_END[c] - PICKER_START[c]:
            raise SystemExit("picker column %d does not fit its place (%d entries)" % (c, len(col)))
        out.extend(col)
        out.extend([NAMED_COUNT - 1] * FILLERS)
    out.extend([0] * (PICKER_LENGTH - len(out)))
    if len(out) != PICKER_LENGTH:
        raise SystemExit("picker list has %d entries" % len(out))
    return out


# ----------------------------------------------------------------- checks

NAME_ALPHABET = set("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 '$+-/")

# Distance (ly), M and m from the Sun that the given rows must show.
GIVEN_FIGURES = {
    0: (0.0, 4.85, -26.72), 1: (4.35, 4.362, -0.01), 2: (11.53, 5.757, 3.50),
    5: (1254.46, -5.9, 2.03), 6: (8.58, 1.44, -1.46), 12: (11.40, 2.663, 0.38),
    23: (1630.80, -7.24, 1.25), 54: (4.22, 15.62, 11.18), 55: (5.97, 13.24, 9.55),
    102: (5436.00, -7.69, 3.42), 3003: (65.23, 13.62, 15.12), 3004: (65.36, 8.15, 9.66),
    7779: (6523.20, 1.09, 12.60),
}


def magnitude_from_luminosity(lum, distance_ly):
    """The magnitude the star's L alone gives at a distance: what its pixels show."""
    return 10.0 - 2.5 * math.log10(float(lum) / (distance_ly * distance_ly))


def apparent_from_sun(index, x, y, z, lum):
    d = max(math.sqrt(float(x * x + y * y + z * z)) / 256.0, 1.0 / 63279.5)
    return table_absmag(index, lum) + 5.0 * math.log10(d / LY_PER_PC) - 5.0


def real_places(lay):
    """(key, parallax mas, ra, dec, proper motion, epoch) of the stars that must
    stand at their real places: the hand table's and the stars behind given
    rows."""
    out = []
    for row in HT.MISSING_NEARBY:
        name, _, ra, dec, pmra, pmdec, plx, _ = hand_row(row)
        out.append((name, plx, ra, dec, (pmra, pmdec), 2000.0))
    for index, star in sorted(lay.given_row_stars.items()):
        if star.hip is not None:
            out.append((star.key, star.plx, star.ra, star.dec, star.pm, star.epoch))
    return out


def shown_name(index, names):
    return names[index] if index < NAMED_COUNT else "Anon %d" % index


def check(lay, xs, ys, zs, lums, names, cols, plist):
    """Every structural rule; returns [(rule, holds, detail)]."""
    results = []

    def rule(text, holds, detail=""):
        results.append((text, bool(holds), detail))

    dist = [math.sqrt(float(xs[i] ** 2 + ys[i] ** 2 + zs[i] ** 2)) / 256.0 for i in range(STAR_COUNT)]
    cat_dist = [getattr(r, "distance", None) for r in lay.rows]
    rule("7780 stars, 3004 names", len(xs) == STAR_COUNT and len(names) == NAMED_COUNT)
    rule("the Sun at index 0 at the origin with L 122141, named Sol",
         (xs[0], ys[0], zs[0], lums[0], names[0]) == (0, 0, 0, 122141, "Sol"))
    bad = [i for i in range(NAMED_COUNT - 1)
           if not (1 <= len(names[i]) <= 16 and set(names[i]) <= NAME_ALPHABET)]
    rule("names 0-3002: 1-16 characters of letters, digits, space and ' $ + - /", not bad, str(bad[:5]))
    rule("star 3003's name is empty", names[NAMED_COUNT - 1] == "")
    sat = [i for i in range(STAR_COUNT) if lums[i] == SATURATED]
    overflowing = [i for i, _, s in lay.tabulated if i not in HT.GIVEN_ROWS and s.overbright]
    expected = sorted([i for i, row in HT.GIVEN_ROWS.items() if row[4] == SATURATED] + SLOT_INDICES
                      + overflowing)
    rule("saturated L 4294967000 exactly at the given rows 23 and 102, the slots 2354, 7758, 7778 and the "
         "tabulated stars too luminous for 32 bits at their measured distances", sat == expected, str(sat))
    own = [i for i, r in enumerate(lay.rows)
           if isinstance(r, Star) and i not in HT.GIVEN_ROWS and lums[i] != stored_luminosity(r.m_abs)]
    rule("every other L is the star's own, from its V and its catalogue distance", not own, str(own[:5]))
    rule("every L from 1 to 4294967000", all(1 <= v <= SATURATED for v in lums))
    rule("no star has X = 65535", 65535 not in xs)
    big = max(max(abs(v) for v in col) for col in (xs, ys, zs))
    rule("no coordinate beyond 1660256 in magnitude", big <= MAX_COORDINATE, "largest %d" % big)
    for index, (name, x, y, z, lum) in sorted(HT.GIVEN_ROWS.items()):
        ok = (xs[index], ys[index], zs[index], lums[index]) == (x, y, z, lum)
        if name is not None:
            ok = ok and names[index] == name
        d, m_abs, m_app = GIVEN_FIGURES[index]
        got = (round(dist[index], 2), round(table_absmag(index, lums[index]), 3),
               round(apparent_from_sun(index, xs[index], ys[index], zs[index], lums[index]), 2))
        ok = ok and abs(got[0] - d) < 0.006 and abs(got[1] - m_abs) < 0.006 and abs(got[2] - m_app) < 0.006
        rule("given row %d (%s)" % (index, shown_name(index, names) or "empty"), ok,
             "%.2f ly, M %.3f, m %.2f" % got)
    # astronomy the tables must keep
    index_of = {getattr(r, "key", None): i for i, r in enumerate(lay.rows)}
    far, off = [], []
    for i, name, s in lay.tabulated:
        if i in HT.GIVEN_ROWS:
            continue
        measured = LY_PER_PC * 1000.0 / s.plx
        allowed = min((s.plx_error or 0.0) / s.plx, TABULATED_DISTANCE_FRACTION)
        if abs(dist[i] / measured - 1.0) > allowed:
            far.append("%s at %.1f ly, measured %.1f" % (name, dist[i], measured))
        if lums[i] != SATURATED and abs(magnitude_from_luminosity(lums[i], dist[i]) - s.v) > TABULATED_TOLERANCE:
            off.append("%s %.2f against V %.2f" % (name, magnitude_from_luminosity(lums[i], dist[i]), s.v))
    rule("stars 1-53 and 102-107 outside the given rows stand at their measured distances (within the "
         "parallax error, at most %.0f%%)" % (100 * TABULATED_DISTANCE_FRACTION), not far, "; ".join(far))
    rule("their L, where not saturated, shows their V from the Sun within %.2f mag" % TABULATED_TOLERANCE,
         not off, "; ".join(off))
    arcturus = 15.0 - 5.0 * math.log10(math.sqrt(float(lums[8])) / LY_PER_PC)
    rule("Arcturus (8): table 0.3, from L -0.31 within 0.05", table_absmag(8, lums[8]) == 0.3
         and abs(arcturus + 0.31) <= 0.05, "from L %.3f" % arcturus)
    placed = []
    for key, plx, ra, dec, pm, epoch in real_places(lay):
        i = index_of.get(key)
        if i is None:
            placed.append("%s missing" % key)
            continue
        # Within the catalogue's rounding: 0.1 mas of parallax, one unit of
        # each coordinate.
        u = direction_1900(ra, dec, pm[0], pm[1], epoch)
        d = parallax_distance_ly(plx) * 256.0
        off = max(abs(c - d * e) for c, e in zip((xs[i], ys[i], zs[i]), u))
        if abs(dist[i] * plx / (LY_PER_PC * 1000.0) - 1.0) > 0.0005 or off > 0.5 + 1e-9:
            placed.append("%s at %d, %.2f ly" % (key, i, dist[i]))
    rule("the hand table's stars, Ross 248 and HIP 102119 at the places their parallaxes give",
         not placed, "; ".join(placed))
    weak = [i for i in (2354, 7758, 7778)
            if not (isinstance(lay.rows[i], Star) and significant(lay.rows[i]))]
    rule("saturated stars 2354, 7758, 7778 have a parallax above 3 sigma", not weak, str(weak))
    famous = [n for _, n, _ in HT.FAMOUS]
    rule("stars 1-53 are the famous stars in order", names[1:54] == famous)
    rule("stars 102-107 are Gam Phe, Zet Oph, Kap Cep, Xi Pup, Tau2 Lup, Iot Tel",
         names[102:108] == [d for d, _ in HT.LUMINOUS])
    rule("stars 54-101 nearest first from Proxima Centauri",
         all(cat_dist[i] <= cat_dist[i + 1] for i in range(54, 101)) and names[54] == "Proxima Centauri")
    rule("36 Oph at 75", names[75] == "36 Oph")
    rule("stars 117-256 brightest first",
         all(lay.rows[i].v <= lay.rows[i + 1].v for i in range(117, 256)))
    mags = [lay.rows[i].m_abs for i in range(257, 1870)]
    rule("stars 257-1869 most luminous first, M from -6.0 to 6.0",
         mags == sorted(mags) and -6.0 <= mags[0] and mags[-1] <= 6.0, "%.2f to %.2f" % (mags[0], mags[-1]))
    for a, b in ((1870, 2035), (2036, 2354), (2355, 3002), (3005, 5564), (5565, 7778)):
        rule("stars %d-%d by increasing distance" % (a, b),
             all(cat_dist[i] <= cat_dist[i + 1] for i in range(a, b)))
    # picker
    rule("picker column starts 0, 493, 769, 2484, 2908 and ends 434, 710, 2425, 2849, 3409",
         [len(c) for c in cols] == [e - s for s, e in zip(PICKER_START, PICKER_END)])
    fill_ok = all(plist[PICKER_END[c]:PICKER_END[c] + FILLERS] == [NAMED_COUNT - 1] * FILLERS for c in range(5))
    rule("59 fillers of star 3003 after each column", fill_ok)
    rule("positions 3468-3471 hold 0", plist[3468:] == [0, 0, 0, 0])
    rule("no index repeated within a column", all(len(set(c)) == len(c) for c in cols))
    rule("only column 4 holds indices above 3003",
         all(max(c) < NAMED_COUNT - 1 for c in cols[:4]) and max(cols[4]) > NAMED_COUNT)
    rule("no column lists the filler", all(NAMED_COUNT - 1 not in c for c in cols))
    c0 = [names[i] for i in cols[0][:9]]
    rule("column 0 starts Sol, Sirius, Canopus, Arcturus, Alpha Centauri, Vega, Capella, Rigel, Procyon",
         c0 == ["Sol", "Sirius", "Canopus", "Arcturus", "Alpha Centauri", "Vega", "Capella", "Rigel", "Procyon"])
    vs = [column0_v(lay, i) for i in cols[0][1:]]
    rule("column 0 brightest first", vs == sorted(vs), "down to V %.2f" % vs[-1])
    n1 = [names[i].encode() for i in cols[1]]
    rule("column 1 in character-code order from 36 Oph to van Maanen 2",
         n1 == sorted(n1) and n1[0] == b"36 Oph" and n1[-1] == b"van Maanen 2" and cols[1][0] == 75)
    groups = [designation_group(names[i]) for i in cols[2]]
    ok = groups == sorted(groups)
    for g in (0, 2):
        part = [names[i].encode() for i in cols[2] if designation_group(names[i]) == g]
        ok = ok and part == sorted(part)
    nums = [int(names[i].split(" ")[0]) for i in cols[2] if designation_group(names[i]) == 1]
    ok = ok and nums == sorted(nums)
    rule("column 2: letter designations, Flamsteed numbers, variable-star names, each in order", ok,
         "%d / %d / %d" % (groups.count(0), groups.count(1), groups.count(2)))
    ms = [table_absmag(i, lums[i]) for i in cols[3]]
    rule("column 3 most luminous first from Sadr, Phact, Gam Phe, Zet Oph, Mekbuda, Alnilam, Mimosa",
         ms == sorted(ms) and [names[i] for i in cols[3][:7]] ==
         ["Sadr", "Phact", "Gam Phe", "Zet Oph", "Mekbuda", "Alnilam", "Mimosa"], "down to M %.2f" % ms[-1])
    d4 = [dist[i] for i in cols[4]]
    rule("column 4 nearest first from Sol, Proxima Centauri, Alpha Centauri, Barnards star, Wolf 359, "
         "Lalande 21185, Sirius",
         d4 == sorted(d4) and [names[i] for i in cols[4][:7]] ==
         ["Sol", "Proxima Centauri", "Alpha Centauri", "Barnards star", "Wolf 359", "Lalande 21185", "Sirius"])
    rule("column 4 ends with star 2537", cols[4][-1] == 2537, "%.2f ly" % d4[-1])
    every = sorted(range(STAR_COUNT), key=lambda i: (dist[i], i))[:501]
    rule("column 4 holds exactly the 501 nearest stars", sorted(every) == sorted(cols[4]))
    anon = [i for i in cols[4] if i >= NAMED_COUNT]
    rule("50 anonymous stars in column 4", len(anon) == 50, "%d to %d" % (min(anon), max(anon)))
    return results


def describe(lay, xs, ys, zs, lums, names, cols):
    """Figures the catalogue's description gives that real data does not
    reach, with the figure reached."""
    notes = lay.notes
    dist = lambda i: math.sqrt(float(xs[i] ** 2 + ys[i] ** 2 + zs[i] ** 2)) / 256.0
    notes.append("column 0 (brightest from the Sun) reaches V %.2f, not 4.0: the 433 brightest named stars"
                 % lay.rows[cols[0][-1]].v)
    notes.append("column 3 (most luminous) reaches M %.2f, not about -1.05"
                 % table_absmag(cols[3][-1], lums[cols[3][-1]]))
    notes.append("column 4 (nearest) reaches %.2f ly, not 44.08 ly: Hipparcos and the hand table hold "
                 "500 stars within that distance" % dist(cols[4][-1]))
    notes.append("%d stars have L below 64, not 295 (the faintest nearby stars are missing from the "
                 "Hipparcos files)" % sum(1 for v in lums if v < 64))
    notes.append("the named stars of the run 2355-5564 reach %.2f ly at 3002, beyond the given rows 3003 "
                 "(65.23 ly) and 3004 (65.36 ly): real data holds too few stars within 65.23 ly to fill "
                 "2538-3002 below them" % dist(3002))
    notes.append("star 2537, the last of column 4, is %s (no file here identifies the star the "
                 "description names there)" % names[2537])
    for index, (key, _, _) in sorted(HT.GIVEN_ROW_STARS.items()):
        star = lay.given_row_stars[index]
        notes.append("given row %d stands in the direction and at the brightness of %s, which stands at its "
                     "real place besides: star %d at %.2f ly" % (index, key, lay.rows.index(star), star.distance))
    for index in (2354, 7758, 7778):
        r = lay.rows[index]
        d = designation(r)
        notes.append("star %d (saturated) is %s%s, V %.2f, parallax %.2f +- %.2f mas: %.1f ly"
                     % (index, r.key, " (%s)" % d[1] if d else "", r.v, r.plx, r.plx_error, r.distance))


# --------------------------------------------------------------- emission

def _numbers(values, per_line):
    lines = []
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join(str(v) for v in values[i:i + per_line]) + ",")
    return "\n".join(lines)


def hip_numbers(lay):
    """The Hipparcos number of each catalogue star, 0 where it has none (the
    Sun, the hand table's stars, the given rows no published star stands
    behind): the key by which other tables (the figures) join the catalogue."""
    return [r.hip if isinstance(r, Star) and r.hip is not None and not (
        i in HT.GIVEN_ROWS and isinstance(r, Fixed)) else 0 for i, r in enumerate(lay.rows)]


def emit(xs, ys, zs, lums, names, plist, provenance, hips):
    out = []
    out.append("// GENERATED by tools/make_catalog.py -- do not edit; run the generator instead")
    out.append("// (see tools/README.md). Built from %s" % provenance)
    out.append("// and the hand-kept tables in tools/hand_tables.py.")
    out.append('#include "catalog/catalog.h"')
    out.append("")
    for name, values, extra in (("starX[catalogStarCount + 1]", xs, [65535]),
                                ("starY[catalogStarCount]", ys, []),
                                ("starZ[catalogStarCount]", zs, [])):
        out.append("const int32_t %s = {" % name)
        out.append(_numbers(values + extra, 10))
        out.append("};")
        out.append("")
    out.append("const uint32_t luminosity[catalogStarCount] = {")
    out.append(_numbers(["%du" % v for v in lums], 8))
    out.append("};")
    out.append("")
    out.append("const char* const starNames[namedStarCount] = {")
    for i in range(0, len(names), 4):
        out.append("    " + " ".join('"%s",' % n for n in names[i:i + 4]))
    out.append("};")
    out.append("")
    out.append("const int32_t builtInHip[catalogStarCount] = {")
    out.append(_numbers(hips, 10))
    out.append("};")
    out.append("")
    out.append("const double headlineAbsMag[54] = {")
    out.append(_numbers([repr(HT_ABSMAG[i]) for i in range(54)], 9))
    out.append("};")
    out.append("")
    out.append("const double luminousAbsMag[6] = {")
    out.append(_numbers([repr(HT_ABSMAG[i]) for i in range(102, 108)], 6))
    out.append("};")
    out.append("")
    out.append("const int16_t pickerList[pickerListLength] = {")
    out.append(_numbers(plist, 12))
    out.append("};")
    out.append("")
    out.append("const int16_t pickerColumnStart[pickerColumnCount] = {%s};" % ", ".join(map(str, PICKER_START)))
    out.append("const int16_t pickerColumnEnd[pickerColumnCount] = {%s};" % ", ".join(map(str, PICKER_END)))
    return "\n".join(out) + "\n"


def emit_measured(lay):
    """The measured values behind the tabulated stars outside the given rows,
    which the catalogue test holds the tables to."""
    out = ["// GENERATED by tools/make_catalog.py -- do not edit; run the generator instead.",
           "// The measured values of the tabulated stars (1-53, 102-107) outside the given",
           "// rows: parallax and its error (mas) from Stellarium's Hipparcos files, V from",
           "// KStars' Hipparcos table with the light of components within 10\" added.",
           "#pragma once",
           "",
           "struct MeasuredStar {",
           "    int index;",
           "    double parallaxMas;",
           "    double parallaxErrorMas;",
           "    double v;",
           "};",
           "",
           "inline constexpr MeasuredStar measuredTabulatedStars[] = {"]
    for i, name, s in lay.tabulated:
        if i in HT.GIVEN_ROWS:
            continue
        out.append("    {%d, %r, %r, %r},  // %s" % (i, round(s.plx, 4), round(s.plx_error, 4), round(s.v, 3), name))
    out.append("};")
    return "\n".join(out) + "\n"


# ------------------------------------------------------------------ report

def report_text(results, notes, inputs, xs, ys, zs, lums, names, cols, lay):
    lines = ["# Star catalogue: generator report", ""]
    lines.append("Produced by `tools/make_catalog.py` together with `src/catalog/catalog_data.cpp`.")
    lines.append("")
    lines.append("## Inputs")
    lines.append("")
    for name, digest in inputs:
        lines.append("- `%s` sha256 `%s`" % (name, digest))
    lines.append("")
    lines.append("## Counts")
    lines.append("")
    dist = [math.sqrt(float(xs[i] ** 2 + ys[i] ** 2 + zs[i] ** 2)) / 256.0 for i in range(STAR_COUNT)]
    hand = sum(1 for r in lay.rows if not isinstance(r, Fixed) and r.hip is None)
    lines.append("- %d stars: %d Hipparcos stars, %d from the hand table of nearby stars, %d given rows "
                 "(the Sun, 3003, 3004, 7779)" % (STAR_COUNT, sum(1 for r in lay.rows if getattr(r, "hip", None)),
                                                 hand, sum(1 for r in lay.rows if isinstance(r, Fixed))))
    lines.append("- %d names; farthest star %.2f ly; largest coordinate %d"
                 % (NAMED_COUNT, max(dist), max(max(abs(v) for v in c) for c in (xs, ys, zs))))
    lines.append("- %d stars with L below 64 (smallest L %d)" % (sum(1 for v in lums if v < 64), min(lums)))
    lines.append("- saturated L at %s" % ", ".join(str(i) for i in range(STAR_COUNT) if lums[i] == SATURATED))
    lines.append("")
    lines.append("## Index ranges")
    lines.append("")
    ranges = [(0, 0, "the Sun"), (1, 53, "famous stars with tabulated magnitudes"),
              (54, 101, "nearest stars with a name, nearest first"),
              (102, 107, "luminous stars with tabulated magnitudes"),
              (108, 113, "next most luminous designated stars"), (114, 116, "three faint nearby stars"),
              (117, 256, "proper names, brightest first"), (257, 1869, "designations, most luminous first"),
              (1870, 2035, "run: nearby stars, then onward"), (2036, 2354, "run: bright stars left"),
              (2355, 5564, "run: nearby stars onward (given rows 3003, 3004)"),
              (5565, 7779, "run: anonymous nearby stars, then bright stars left (given row 7779)")]
    for a, b, text in ranges:
        lines.append("- %d-%d: %s; %.2f to %.2f ly" % (a, b, text, min(dist[a:b + 1]), max(dist[a:b + 1])))
    lines.append("")
    lines.append("## Picker columns")
    lines.append("")
    for c, col in enumerate(cols):
        first = ", ".join(shown_name(i, names) for i in col[:4])
        last = ", ".join(shown_name(i, names) for i in col[-2:])
        lines.append("- column %d: %d entries at %d-%d: %s ... %s"
                     % (c, len(col), PICKER_START[c], PICKER_END[c] - 1, first, last))
    lines.append("")
    lines.append("## Rules")
    lines.append("")
    for text, holds, detail in results:
        lines.append("- [%s] %s%s" % ("x" if holds else " ", text, (": " + detail) if detail else ""))
    lines.append("")
    lines += astronomy_report(lay, xs, ys, zs, lums, names)
    lines.append("## Descriptive figures reached with real data")
    lines.append("")
    for note in notes:
        lines.append("- " + note)
    return "\n".join(lines) + "\n"


TABLE_MAGNITUDES_NOTE = (
    "The status lines show the fixed table's absolute magnitudes for these 60 stars (historical values), so "
    "their A and E can differ from modern values, while the pixels and everything else use the measured "
    "brightness.")


def reduction(star):
    """Which parallax reduction the Stellarium file gives for a star."""
    if star.hip is None:
        return "hand table"
    if star.error_decimals == 4:
        return "Gaia DR2"
    if star.plx_1997 is not None and abs(star.plx - star.plx_1997) < 0.05:
        return "1997 value"
    return "Hipparcos 2007"


def miss_reasons(lay, index, star, ref_v, ref_d, dist, shown):
    """Why a well-known star's catalogue distance or V from Earth stands more
    than 3% or 0.15 mag from the published value."""
    reasons = []
    d_miss = abs(dist / ref_d - 1.0) > 0.03
    v_miss = abs(shown - ref_v) > 0.15
    given = index in HT.GIVEN_ROWS
    if given and (d_miss or v_miss):
        reasons.append("given row")
    if d_miss and not given:
        if star.placement == "fit":
            reasons.append("moved within its parallax error to fit 32 bits")
        elif star.placement == "1997":
            reasons.append("placed by the 1997 parallax, the file's being no measurement")
        elif abs(LY_PER_PC * 1000.0 / star.plx / ref_d - 1.0) <= 0.03:
            reasons.append("the parallax %.2f mas rounded to the catalogue's 0.1 mas" % star.plx)
        else:
            ref_plx = LY_PER_PC * 1000.0 / ref_d
            sigma = star.plx_error
            reasons.append("parallax %.2f%s mas (%s) against %.2f mas behind the published distance%s"
                           % (star.plx, " +- %.2f" % sigma if sigma else "", reduction(star), ref_plx,
                              " (%.1f sigma)" % (abs(star.plx - ref_plx) / sigma) if sigma else ""))
    if v_miss and not given:
        own = apparent_at(star.m_abs, dist)
        if star.abs_mag_table is not None and abs(shown - own) > 0.02:
            reasons.append("the status lines show the table's M %.3f; V and distance give M %.2f"
                           % (star.abs_mag_table, star.m_abs))
        if abs(star.v - ref_v) > 0.15:
            what = "the source's V is %.2f" % star.v
            if star.merged:
                what += " with %s added" % ", ".join(star.merged)
            elif ref_v < star.v:
                what += " for this component alone"
            if star.variable:
                what += "; variable (%s)" % star.variable
            reasons.append(what)
        if abs(shown - own) > 0.02 and index not in range(1, 54) and index not in range(102, 108):
            reasons.append("integer L %d of a very faint star" % lay_lum(lay, index))
    if star.abs_mag_table is not None and star.overbright and not given:
        reasons.append("its L, too large for 32 bits, is stored saturated (the pixels show it fainter)")
    return reasons


def lay_lum(lay, index):
    return stored_luminosity(lay.rows[index].m_abs)


def reference_table(lay, xs, ys, zs, lums, names, rows, title):
    index_of = {getattr(r, "key", None): i for i, r in enumerate(lay.rows)}
    out = ["### " + title, "",
           "| star | index | distance ly | published | V from Earth | from L | published | reason for a miss |",
           "|---|---|---|---|---|---|---|---|"]
    counted = [0, 0, 0]
    for key, label, ref_v, ref_d in rows:
        star = None
        if key in index_of:
            star = lay.rows[index_of[key]]
        elif key in lay.by_designation and len(lay.by_designation[key]) == 1:
            star = lay.by_designation[key][0]
        i = index_of.get(getattr(star, "key", None)) if star is not None else None
        if i is None:
            out.append("| %s | - | - | %.2f | - | - | %.2f | not in the catalogue: in neither the Hipparcos files nor "
                       "the hand table |" % (label, ref_d, ref_v))
            continue
        d = math.sqrt(float(xs[i] ** 2 + ys[i] ** 2 + zs[i] ** 2)) / 256.0
        m = apparent_from_sun(i, xs[i], ys[i], zs[i], lums[i])
        counted[0] += 1
        counted[1] += abs(d / ref_d - 1.0) <= 0.03
        counted[2] += abs(m - ref_v) <= 0.15
        why = miss_reasons(lay, i, star, ref_v, ref_d, d, m)
        out.append("| %s | %d | %.2f | %.2f | %.2f | %.2f | %.2f | %s |"
                   % (label, i, d, ref_d, m, magnitude_from_luminosity(lums[i], d) if d > 0 else m, ref_v,
                      "; ".join(why)))
    out.append("")
    out.append("%d of %d in the catalogue; %d within 3%% in distance, %d within 0.15 mag in V."
               % (counted[0], len(rows), counted[1], counted[2]))
    out.append("")
    return out


def astronomy_report(lay, xs, ys, zs, lums, names):
    """The report's account of where the data comes from and how close it
    stands to published values."""
    lines = []
    stars = [(i, r) for i, r in enumerate(lay.rows) if isinstance(r, Star)]
    hip = [(i, r) for i, r in stars if r.hip is not None]
    lines += ["## Parallaxes: what each source file holds", ""]
    kinds = {}
    for _, r in hip:
        kinds[reduction(r)] = kinds.get(reduction(r), 0) + 1
    lines.append("- Stellarium's `stars_0_0v0_8.cat` to `stars_2_0v0_8.cat` (every parallax the catalogue uses for "
                 "its %d Hipparcos stars) mix three reductions. Gaia DR2 for %d stars: their errors in "
                 "`hip_plx_err.dat` carry four decimals (Proxima 768.50, Barnard's star 547.45, 61 Cyg A 285.95 mas). "
                 "The Hipparcos 2007 reduction (van Leeuwen) for most others (Vega 130.23, Sirius 379.21, "
                 "Polaris 7.54 mas). The 1997 catalogue's value, to its 0.1-mas rounding, for %d: the double "
                 "stars solved together in 1997 keep it (alpha Cen A and B 742.12 mas, not the 2007 754.81; "
                 "Castor 63.27, Porrima 84.53, 36 Oph 167.08), the rest of these are 2007 values that happen "
                 "to agree. Counted over the catalogue: %s."
                 % (len(hip), kinds.get("Gaia DR2", 0), kinds.get("1997 value", 0),
                    ", ".join("%s %d" % (k, kinds[k]) for k in sorted(kinds))))
    lines.append("- `hip_plx_err.dat`: the error of the same reduction for Gaia DR2 and 2007 values; for the "
                 "stars that keep the 1997 value it gives the 2007 error (Castor 63.27 +- 3.75 mas).")
    lines.append("- KStars' `stars.dat`: the Hipparcos catalogue of 1997 (ESA SP-1200) with Tycho stars, "
                 "positions at epoch 2000, parallaxes in 0.1-mas steps (Vega 128.9, Sirius 379.2 mas). The "
                 "catalogue takes its V from it (for an entry of several components, their combined light) and, "
                 "for a star too luminous to store whose parallax here is no measurement, its parallax.")
    lines.append("- `tools/hand_tables.py`: the nearby stars missing from Hipparcos, each with its own source "
                 "(below).")
    lines.append("")
    epoch = [(i, r) for i, r in hip if r.epoch != 2000.0]
    lines += ["## Positions of epoch 1991.25", ""]
    lines.append("%d of the catalogue's stars (of %d in the files) have their Stellarium position at the "
                 "Hipparcos epoch 1991.25, not 2000: found 8.75 years of proper motion away from KStars' "
                 "position, where that motion is at least 1\". Their proper motion runs from 1991.25. The named "
                 "ones: %s." % (len(epoch), lay.epoch_count, ", ".join(
                     "%s (%d)" % (names[i], i) for i, r in epoch if i < NAMED_COUNT - 1)))
    lines.append("")
    lines += ["## Multiple stars: light added up", ""]
    merged = [(i, r) for i, r in stars if r.merged]
    lines.append("The light of components within %.0f\" of each other (one Hipparcos entry, or two entries at a "
                 "compatible parallax, or a close pair of the hand table) is added up before V is matched and L "
                 "computed, and so is the light of every companion the catalogue leaves out farther off (up to "
                 "60\"), so none is lost: %d of the catalogue's stars. The named ones whose V this brightens by 0.05 mag or more:"
                 % (COMBINE_ARCSEC, len(merged)))
    lines.append("")
    lines.append("| star | index | V brightest component | V combined | components added |")
    lines.append("|---|---|---|---|---|")
    for i, r in merged:
        if i < NAMED_COUNT - 1 and r.v_brightest - r.v >= 0.05:
            lines.append("| %s | %d | %.2f | %.2f | %s |" % (names[i], i, r.v_brightest, r.v,
                                                              ", ".join(r.merged)))
    lines.append("")
    lines += ["## Tabulated stars at their measured distances", ""]
    lines.append(TABLE_MAGNITUDES_NOTE)
    lines.append("")
    lines.append("Each stands at the distance of its parallax (Stellarium's file, to the catalogue's 0.1 mas) "
                 "with the L its V gives there; an L too large for 32 bits is stored saturated and does not "
                 "move the star. M from L is the absolute magnitude that L gives (what the pixels show); "
                 "E is the magnitude from the Sun the status lines show, from the table's M. The given rows "
                 "keep their given values.")
    lines.append("")
    lines.append("| index | star | parallax mas | measured distance ly | catalogue distance ly | V | M from L "
                 "| M (table) | E shown |")
    lines.append("|---|---|---|---|---|---|---|---|---|")
    for i, name, r in lay.tabulated:
        d = math.sqrt(float(xs[i] ** 2 + ys[i] ** 2 + zs[i] ** 2)) / 256.0
        from_l = 15.0 - 5.0 * math.log10(math.sqrt(float(lums[i])) / LY_PER_PC)
        shown_m = "%.2f" % from_l
        if lums[i] == SATURATED:
            shown_m += " (saturated; V gives %.2f)" % r.m_abs if i not in HT.GIVEN_ROWS else " (saturated)"
        shown_d = "%.2f" % d + (" (given row)" if i in HT.GIVEN_ROWS else "")
        lines.append("| %d | %s | %.2f +- %.2f | %.2f | %s | %.2f | %s | %.3f | %.2f |"
                     % (i, name, r.plx, r.plx_error, LY_PER_PC * 1000.0 / r.plx, shown_d, r.v, shown_m,
                        r.abs_mag_table, apparent_from_sun(i, xs[i], ys[i], zs[i], lums[i])))
    lines.append("")
    lines += ["## The hand table", ""]
    lines.append("| star | index | parallax mas | V | proper motion mas/yr | sources |")
    lines.append("|---|---|---|---|---|---|")
    index_of = {getattr(r, "key", None): i for i, r in enumerate(lay.rows)}
    for row in HT.MISSING_NEARBY:
        v = hand_row(row)[7]
        vtext = "%.2f" % v if len(row.v) == 1 else "%.2f (%s)" % (v, " + ".join("%.2f" % c for c in row.v))
        lines.append("| %s | %s | %.2f | %s | %.1f, %.1f | %s |"
                     % (row.name, index_of.get(row.name, "-"), row.plx, vtext, row.pm_ra, row.pm_dec,
                        row.sources))
    lines.append("")
    lines += ["## Well-known stars against published values", ""]
    lines.append("Catalogue distance and magnitude from Earth (as the status lines show it, and as the star's "
                 "L gives it to the pixels) against the published figures in `tools/hand_tables.py`; every miss "
                 "beyond 3% in distance or 0.15 mag in the shown V carries its reason.")
    lines.append("")
    lines += reference_table(lay, xs, ys, zs, lums, names, HT.REFERENCE_BRIGHTEST, "The 60 brightest")
    lines += reference_table(lay, xs, ys, zs, lums, names, HT.REFERENCE_NEAREST, "60 of the nearest")
    return lines


def unpack_sources(work, stellarium_deb, kstars_deb):
    """Unpacks stellarium-data and kstars-data (the given .deb files, or the
    ones downloaded into `work`) into work/root; returns that root and the
    (package_version, sha256) pairs the reports name."""
    debs = {"stellarium-data": stellarium_deb, "kstars-data": kstars_deb}
    if not all(debs.values()):
        fetched = fetch_packages(work)
        for name in debs:
            debs[name] = debs[name] or fetched.get(name)
            if not debs[name]:
                raise SystemExit("could not download %s" % name)
    root = os.path.join(work, "root")
    inputs = []
    for name in sorted(debs):
        extract(debs[name], root)
        inputs.append(("%s_%s" % (name, PACKAGES[name]), sha256(debs[name])))
    return root, inputs


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--stellarium-deb")
    ap.add_argument("--kstars-deb")
    ap.add_argument("--output", default=os.path.join(ROOT, "src", "catalog", "catalog_data.cpp"))
    ap.add_argument("--report", default=os.path.join(ROOT, "docs", "catalog-report.md"))
    ap.add_argument("--measured", default=os.path.join(ROOT, "tests", "catalog_measured.h"))
    args = ap.parse_args(argv)

    def log(text):
        print(text, file=sys.stderr)

    with tempfile.TemporaryDirectory(prefix="vicino-catalog-") as work:
        root, inputs = unpack_sources(work, args.stellarium_deb, args.kstars_deb)
        stel = os.path.join(root, SRC.STELLARIUM_STARS)
        errors = SRC.read_parallax_errors(os.path.join(stel, "hip_plx_err.dat"))
        decimals = SRC.read_parallax_error_decimals(os.path.join(stel, "hip_plx_err.dat"))
        pool, _, _ = load_pool(root, log, errors)
        for s in pool:
            s.error_decimals = decimals.get(s.hip) if s.hip else None

    epoch_count = sum(1 for s in pool if s.epoch != 2000.0)
    lay = build(pool, log)
    lay.epoch_count = epoch_count
    xs, ys, zs, lums, names = tables(lay)
    cols = picker(lay, xs, ys, zs, lums, names)
    plist = picker_list(cols)
    results = check(lay, xs, ys, zs, lums, names, cols, plist)
    describe(lay, xs, ys, zs, lums, names, cols)
    provenance = "Debian's %s" % " and ".join("%s %s" % (n, PACKAGES[n]) for n in sorted(PACKAGES))
    report = report_text(results, lay.notes, inputs, xs, ys, zs, lums, names, cols, lay)
    sys.stdout.write(report)
    failed = [text for text, holds, _ in results if not holds]
    if failed:
        print("\n%d rule(s) do not hold; nothing written" % len(failed), file=sys.stderr)
        return 1
    with open(args.output, "w") as f:
        f.write(emit(xs, ys, zs, lums, names, plist, provenance, hip_numbers(lay)))
    with open(args.measured, "w") as f:
        f.write(emit_measured(lay))
    os.makedirs(os.path.dirname(args.report), exist_ok=True)
    with open(args.report, "w") as f:
        f.write(report)
    return 0


ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

if __name__ == "__main__":
    sys.exit(main())
