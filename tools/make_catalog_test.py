#!/usr/bin/env python3
"""Tests of the catalogue generator's guard against dropped stars, on a few
hand-made stars (the real run needs the star packages): a bright star
without a place stops it; a placed star, a star whose light was added to a
placed one, a close companion of a placed star, a faint star and a star
left out for a stated reason do not."""
import pathlib
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import make_catalog as MC  # noqa: E402


def star(key, ra, dec, v):
    return MC.Star(key, ra, dec, (0.0, 0.0), 10.0, v, plx_error=0.5)


class DroppedBrightStarsTest(unittest.TestCase):
    def setUp(self):
        self.placed = star("HIP 1", 10.0, 20.0, 2.0)
        self.merged = star("HIP 2", 10.0, 20.001, 4.0)  # 3.6" away, its light in HIP 1
        self.placed.merged = ["HIP 2"]
        self.companion = star("HIP 3", 10.0, 20.01, 4.5)  # 36" away
        self.given = star("HIP 4", 200.0, -60.0, 0.0)  # behind a given row
        self.faint = star("HIP 5", 50.0, 0.0, 5.01)
        self.allowed = star(next(iter(MC.ALLOWED_LEFT_OUT)), 80.0, 10.0, 4.9)
        self.lay = MC.Layout(lambda text: None)
        self.lay.put(1, self.placed, "One", "proper")
        self.lay.given_row_stars = {23: self.given}
        self.source = [self.placed, self.merged, self.companion, self.given, self.faint, self.allowed]

    def dropped(self):
        return [s.key for s in MC.dropped_bright_stars(self.source, self.lay)]

    def test_every_kept_kind_passes(self):
        self.assertEqual(self.dropped(), [])

    def test_a_bright_star_without_a_place_is_named(self):
        # At V 5.0 exactly (the limit) and far from any placed star.
        lost = star("HIP 6", 120.0, 45.0, 5.0)
        self.source.append(lost)
        self.assertEqual(self.dropped(), ["HIP 6"])

    def test_a_companion_beyond_a_minute_of_arc_is_no_excuse(self):
        far = star("HIP 7", 10.0, 20.0 + 61.0 / 3600.0, 3.0)
        self.source.append(far)
        self.assertEqual(self.dropped(), ["HIP 7"])

    def test_the_placed_star_itself_missing_is_caught(self):
        self.lay.rows[1] = None
        self.assertEqual(self.dropped(), ["HIP 1", "HIP 2", "HIP 3"])


if __name__ == "__main__":
    unittest.main()
