#!/usr/bin/env python3
"""Tests of the committed deep star table (data/deep-catalog.csv.gz) against
the built-in catalogue and the figure table (both generated C++ files), and
a dozen well-known stars against their Hipparcos measurements (no packages
needed)."""
import csv
import gzip
import math
import pathlib
import re
import unittest

ROOT = pathlib.Path(__file__).resolve().parent.parent
DEEP = ROOT / "data" / "deep-catalog.csv.gz"
CATALOG = ROOT / "src" / "catalog" / "catalog_data.cpp"
FIGURES = ROOT / "src" / "catalog" / "figure_data.cpp"


def c_array(text, name):
    m = re.search(r"\b%s\[[^\]]*\] = \{(.*?)\};" % re.escape(name), text, re.S)
    if not m:
        raise AssertionError("no array %s" % name)
    return m.group(1)


def numbers(text, name):
    return [int(v.rstrip("u")) for v in c_array(text, name).replace("\n", " ").split(",") if v.strip()]


def read_deep():
    text = gzip.decompress(DEEP.read_bytes()).decode("utf-8")
    rows = list(csv.DictReader(line for line in text.split("\n") if line and not line.startswith("#")))
    # The Sun is star 0 and is not listed: row k is star k + 1.
    return [None] + rows


# (name, HIP, ra and dec J2000 at epoch 2000 in degrees, parallax and its
# error in mas): the Hipparcos measurements (2007 reduction, or Gaia DR2 and
# the 1997 solution where the star files carry those), positions from the
# Hipparcos catalogue moved to epoch 2000.
MEASURED = [
    ("Polaris", 11767, 37.95456, 89.26411, 7.54, 0.11),
    ("Mimosa", 62434, 191.93029, -59.68877, 11.71, 0.98),
    ("Alpha Centauri B", 71681, 219.89617, -60.83717, 742.12, 1.30),
    ("61 Cygni B", 104217, 316.73027, 38.74206, 286.15, 0.06),
    ("Barnard's star", 87937, 269.45208, 4.69339, 547.45, 0.29),
    ("Vega", 91262, 279.23474, 38.78369, 130.23, 0.36),
    ("Deneb", 102098, 310.35798, 45.28034, 2.31, 0.32),
    ("Betelgeuse", 27989, 88.79294, 7.40706, 6.55, 0.83),
    ("Sirius", 32349, 101.28716, -16.71612, 379.21, 1.58),
    ("Rigel", 24436, 78.63447, -8.20164, 3.78, 0.34),
    ("Canopus", 30438, 95.98796, -52.69566, 10.55, 0.56),
    ("Arcturus", 69673, 213.91530, 19.18241, 88.83, 0.54),
]


def angle_deg(ra1, dec1, ra2, dec2):
    a1, d1, a2, d2 = (math.radians(v) for v in (ra1, dec1, ra2, dec2))
    c = math.sin(d1) * math.sin(d2) + math.cos(d1) * math.cos(d2) * math.cos(a1 - a2)
    return math.degrees(math.acos(max(-1.0, min(1.0, c))))


class DeepTableTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.deep = read_deep()
        text = CATALOG.read_text(encoding="utf-8")
        cls.names = re.findall(r'"((?:[^"\\]|\\.)*)"', c_array(text, "starNames"))
        cls.hips = numbers(text, "builtInHip")
        figures = FIGURES.read_text(encoding="utf-8")
        cls.figure_stars = numbers(figures, "figureStars")
        cls.figure_hips = numbers(figures, "figureStarHip")

    def test_the_built_in_stars_come_first_with_their_names_and_hip_numbers(self):
        self.assertEqual(len(self.names), 3004)
        for i in range(1, 7780):
            row = self.deep[i]
            if i < 3003:
                self.assertEqual(row["name"], self.names[i], "star %d" % i)
            if self.hips[i]:
                self.assertEqual(row["hip"], str(self.hips[i]), "star %d (%s)" % (i, row["name"]))
        # No row at the Sun's place: the program adds the Sun as star 0.
        self.assertTrue(all(float(r["parallax_mas"]) > 0 for r in self.deep[1:]))

    def test_every_star_has_a_name_and_the_rest_come_nearest_first(self):
        self.assertTrue(all(r["name"] for r in self.deep[1:]))
        plx = [float(r["parallax_mas"]) for r in self.deep[7780:]]
        self.assertGreater(len(plx), 100000)
        self.assertEqual(plx, sorted(plx, reverse=True))

    def test_well_known_stars_stand_at_their_measured_places(self):
        by_hip = {}
        for i, r in enumerate(self.deep[1:], start=1):
            if r["hip"]:
                by_hip.setdefault(int(r["hip"]), (i, r))
        for name, hip, ra, dec, plx, err in MEASURED:
            with self.subTest(star=name):
                self.assertIn(hip, by_hip)
                _, r = by_hip[hip]
                got = 3.2616 * 1000.0 / float(r["parallax_mas"])
                measured = 3.2616 * 1000.0 / plx
                self.assertLessEqual(abs(got / measured - 1.0), err / plx, "%.2f ly, measured %.2f" % (got, measured))
                self.assertLess(angle_deg(float(r["ra"]), float(r["dec"]), ra, dec), 0.01)

    def test_polaris_and_mimosa_leave_the_built_in_given_rows(self):
        self.assertAlmostEqual(3261.6 / float(self.deep[5]["parallax_mas"]), 433, delta=7)
        self.assertAlmostEqual(3261.6 / float(self.deep[23]["parallax_mas"]), 279, delta=25)

    def test_the_figures_join_the_hip_numbers_they_name(self):
        self.assertEqual(len(self.figure_stars), len(self.figure_hips))
        for index, hip in zip(self.figure_stars, self.figure_hips):
            self.assertNotEqual(hip, 0)
            self.assertEqual(self.hips[index], hip, "figure star %d" % index)
            self.assertEqual(self.deep[index]["hip"], str(hip), "deep star %d" % index)


if __name__ == "__main__":
    unittest.main()
