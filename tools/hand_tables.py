"""Hand-kept tables for the star catalogue generator.

Everything a published machine-readable file in the two Debian packages does
not say on its own: which star stands at the catalogue's fixed places, the
classic names of nearby stars, the nearby stars those files lack, and the
catalogue's given rows.
"""

# Stars 1..53: the famous stars with their tabulated absolute magnitudes, in
# catalogue order: (designation, name shown, absolute magnitude).  The
# generator finds each star by its designation in Stellarium's name.fab and
# reports where Stellarium's western sky culture knows it by another name.
FAMOUS = [
    ("Alp1 Cen", "Alpha Centauri", 4.362),
    ("Tau Cet", "Tau Ceti", 5.757),
    ("Eps Eri", "Epsilon Eridani", 6.155),
    ("Eps Ind", "Epsilon Indi", 6.994),
    ("Alp UMi", "Polaris", -5.9),
    ("Alp CMa", "Sirius", 1.44),
    ("Alp Car", "Canopus", -3.91),
    ("Alp Boo", "Arcturus", 0.3),
    ("Alp Lyr", "Vega", 0.596),
    ("Alp Aur", "Capella", -0.43),
    ("Bet Ori", "Rigel", -4.9),
    ("Alp CMi", "Procyon", 2.663),
    ("Alp Eri", "Achernar", -1.98),
    ("Alp Ori", "Betelgeuse", -4.31),
    ("Bet Cen", "Hadar", -5.89),
    ("Alp Aql", "Altair", 2.256),
    ("Alp Tau", "Aldebaran", -0.74),
    ("Alp Sco", "Antares", -2.27),
    ("Alp Vir", "Spica", -2.21),
    ("Bet Gem", "Pollux", 1.071),
    ("Alp PsA", "Fomalhaut", 2.089),
    ("Alp Cyg", "Deneb", -5.43),
    ("Bet Cru", "Mimosa", -7.24),
    ("Alp1 Cru", "Acrux", -6.28),
    ("Alp Leo", "Regulus", -0.077),
    ("Eps CMa", "Adhara", -5.09),
    ("Alp Gem", "Castor", 0.803),
    ("Gam Cru", "Gacrux", -0.5),
    ("Lam Sco", "Shaula", -3.26),
    ("Gam Ori", "Bellatrix", -1.17),
    ("Gam Cyg", "Sadr", -9.3),
    ("Alp Col", "Phact", -8.86),
    ("Zet Gem", "Mekbuda", -7.31),
    ("Eps Ori", "Alnilam", -7.27),
    ("Eta CMa", "Aludra", -7.16),
    ("Alp1 Her", "Rasalgethi", -7.0),
    ("Gam UMi", "Pherkad", -6.74),
    ("Ups Sco", "Lesath", -5.69),
    ("Zet CMa", "Furud", -4.82),
    ("Alp Lep", "Arneb", -4.76),
    ("Alp Cet", "Menkar", -4.51),
    ("Gam Peg", "Algenib", -4.51),
    ("Bet Lib", "Zubeneschamali", -4.37),
    ("Bet1 Sco", "Graffias", -3.79),
    ("Bet Dra", "Rastaban", -3.58),
    ("Bet Aqr", "Sadalsuud", -3.55),
    ("Eps UMa", "Alioth", -3.55),
    ("Sig Sgr", "Nunki", -3.18),
    ("Gam1 And", "Almach", -3.17),
    ("Eps Peg", "Enif", -3.17),
    ("Bet Lyr", "Sheliak", -3.14),
    ("Alp Per", "Mirfak", -3.1),
    ("Eta Tau", "Alcyone", -3.06),
]

# Stars 102..107: very luminous distant stars with tabulated absolute
# magnitudes: (designation, absolute magnitude).
LUMINOUS = [
    ("Gam Phe", -7.69),
    ("Zet Oph", -7.66),
    ("Kap Cep", -7.11),
    ("Xi Pup", -6.88),
    ("Tau2 Lup", -6.75),
    ("Iot Tel", -6.6),
]

# Classic names of nearby Hipparcos stars, which the name files do not carry:
# the names these stars go by in the literature on the solar neighbourhood
# (discoverers' catalogues: Ross, Wolf, Lalande, Lacaille, Groombridge,
# Kruger, Luyten, Struve, van Maanen; Flamsteed numbers for the systems
# known by them).  Each row carries the star's approximate J2000 position and
# V as published (Gliese & Jahreiss 1991, Third Catalogue of Nearby Stars),
# which the generator checks against the Hipparcos record:
# (HIP, name, RA h, RA min, Dec deg, Dec arcmin, V).
NEARBY_NAMES = [
    (70890, "Proxima Centauri", 14, 29.7, -62, 41, 11.1),
    (87937, "Barnards star", 17, 57.8, 4, 41, 9.5),
    (54035, "Lalande 21185", 11, 3.3, 35, 58, 7.5),
    (92403, "Ross 154", 18, 49.8, -23, 50, 10.4),
    (114046, "Lacaille 9352", 23, 5.9, -35, 51, 7.3),
    (57548, "Ross 128", 11, 47.7, 0, 48, 11.1),
    (104214, "61 Cygni", 21, 6.9, 38, 45, 5.2),
    (91768, "Struve 2398", 18, 42.8, 59, 38, 8.9),
    (1475, "Groombridge 34", 0, 18.4, 44, 1, 8.1),
    (36208, "Luyten's star", 7, 27.4, 5, 14, 9.9),
    (24186, "Kapteyn's star", 5, 11.7, -45, 1, 8.9),
    (105090, "Lacaille 8760", 21, 17.3, -38, 52, 6.7),
    (110893, "Kruger 60", 22, 28.0, 57, 42, 9.6),
    (30920, "Ross 614", 6, 29.4, -2, 49, 11.1),
    (80824, "Wolf 1061", 16, 30.3, -12, 40, 10.1),
    (3829, "van Maanen 2", 0, 49.2, 5, 23, 12.4),
    (49908, "Groombridge 1618", 10, 11.4, 49, 27, 6.6),
    (84405, "36 Oph", 17, 15.3, -26, 36, 5.1),
    (88601, "70 Oph", 18, 5.5, 2, 30, 4.0),
    (15510, "82 Eri", 3, 19.9, -43, 4, 4.3),
]

# Nearby Hipparcos stars known by a catalogue number rather than a name.
NEARBY_NUMBERS = [
    (439, "Gliese 1", 0, 5.4, -37, 21, 8.6),
    (57367, "GJ 440", 11, 45.7, -64, 50, 11.5),
    (86162, "GJ 687", 17, 36.4, 68, 20, 9.2),
    (85523, "GJ 674", 17, 28.7, -46, 54, 9.4),
    (113020, "GJ 876", 22, 53.3, -14, 16, 10.2),
    (57544, "AC+79 3888", 11, 47.7, 78, 41, 11.0),
    (29295, "GJ 229", 6, 10.6, -21, 52, 8.1),
    (25878, "GJ 205", 5, 31.5, -3, 41, 8.0),
]

# Nearby stars that the Hipparcos files lack (too faint for the satellite's
# input list, or never observed by it).  J2000 position, proper motion
# (mas/yr, RA component including cos dec), parallax (mas), V.
# Sources: positions, proper motions and parallaxes from Gaia DR3
# (Gaia Collaboration 2023) where it measured the star, else from the RECONS
# parallax programme (Henry et al. 2006, 2018); V from the RECONS photometry
# as quoted in SIMBAD.  Values are rounded and were transcribed by hand; the
# generator checks that none of these stars is in the Hipparcos files after
# all.  Close pairs stand as one entry under the system's name with the
# combined V (Luyten 726-8 = BL + UV Ceti, L789-6 = EZ Aquarii).
MISSING_NEARBY = [
    # name, kind, (RA h, m, s), (Dec sign, d, m, s), pmRA, pmDec, plx, V
    # kind: 'classic' (a name), 'number' (a catalogue number), 'variable'
    ("Wolf 359", "classic", (10, 56, 28.9), (1, 7, 0, 53), -3866.3, -2699.2, 415.18, 13.51),
    ("Luyten 726-8", "number", (1, 39, 1.3), (-1, 17, 57, 1), 3321.0, 562.0, 373.8, 12.0),
    ("G 051-015", "number", (8, 29, 49.3), (1, 26, 46, 37), -1114.0, -615.0, 279.25, 14.79),
    ("L789-6", "number", (22, 38, 33.4), (-1, 15, 17, 57), 2314.0, 2295.0, 289.5, 12.3),
    ("GJ 1061", "number", (3, 36, 0.0), (-1, 44, 30, 46), 745.7, -373.3, 272.16, 13.03),
    ("Teegarden's star", "classic", (2, 53, 0.9), (1, 16, 52, 53), 3429.5, -3805.5, 261.01, 15.13),
    ("GJ 388", "number", (10, 19, 36.3), (1, 19, 52, 12), -498.6, -43.7, 201.37, 9.52),
    ("Wolf 424", "classic", (12, 33, 17.2), (1, 9, 1, 15), -1725.0, 234.0, 227.9, 12.6),
    ("L 1159-16", "number", (2, 0, 13.0), (1, 13, 3, 8), 1097.0, -1770.0, 223.7, 12.3),
    ("LHS 292", "number", (10, 48, 12.6), (-1, 11, 20, 14), -536.0, -1397.0, 220.3, 15.6),
    ("GJ 1245", "number", (19, 53, 54.2), (1, 44, 24, 55), 349.0, -480.0, 220.2, 13.41),
    ("GJ 1002", "number", (0, 6, 43.2), (-1, 7, 32, 17), -811.0, -1893.0, 206.3, 13.76),
    ("LHS 288", "number", (10, 44, 21.2), (-1, 61, 12, 36), 1644.0, 114.0, 208.0, 13.9),
]

# The catalogue's given rows: these values stand as given at these indices.
# index: (name, X, Y, Z, L)
GIVEN_ROWS = {
    0: ("Sol", 0, 0, 0, 122141),
    1: ("Alpha Centauri", -432, -340, -969, 191381),
    2: ("Tau Ceti", 2569, 1190, -837, 52954),
    5: ("Polaris", 6428, 2425, 321069, 2448582273),
    6: ("Sirius", -372, 2071, -626, 2822336),
    12: ("Procyon", -1159, 2663, 279, 915213),
    23: ("Mimosa", -210569, -38906, -358386, 4294967000),
    54: ("Proxima Centauri", -409, -294, -957, 6),
    55: ("Barnards star", -47, -1522, 118, 54),
    102: ("Gam Phe", 937186, 359858, -963732, 4294967000),
    3003: ("", 1928, -10016, 13222, 38),
    3004: (None, 9707, -12008, -6447, 5843),
    7779: (None, 1201570, -120992, 1153380, 3880801),
}

# Real stars behind given rows, found by direction and magnitude; the
# generator checks the match and keeps the star out of the rest of the
# catalogue.  Ross 248 (V 12.29, 10.3 ly by its parallax) is the star in the
# direction of row 7779, which the given values place at the parallax floor.
# index: (star key, largest angle in degrees, largest V difference)
GIVEN_ROW_STARS = {
    3004: ("HIP 102119", 0.05, 0.3),
    7779: ("Ross 248", 0.05, 0.4),
}

# Ross 248's published values, for the check of row 7779 (it is not among
# the nearby stars above because that row stands for it).
ROSS_248 = ("Ross 248", "classic", (23, 41, 55.0), (1, 44, 10, 30), 111.6, -1593.0, 316.48, 12.29)
