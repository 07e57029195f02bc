#!/usr/bin/python3
"""Makes the page's favicon from the program's own view.

Runs the native program headless on a 286 (which opens beside the Sun with
its label and the mouse pointer on it), takes its shot, and keeps the 32x32
pixels around the Sun's label, doubled to 64x64 so that they stay sharp.
Usage: tools/make_favicon.py PROGRAM OUTPUT.png   (needs Debian's python3-pil)
"""
import os
import subprocess
import sys
import tempfile

from PIL import Image

CROP = (304, 226, 336, 258)  # the Sun's label "Sol" with the pointer above it


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    program, output = sys.argv[1:]
    with tempfile.TemporaryDirectory() as work:
        shot = os.path.join(work, "view.png")
        subprocess.run([program, "--headless", "--cpu", "286", "--shot", shot], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        picture = Image.open(shot).convert("RGB")
    icon = picture.crop(CROP).resize((64, 64), Image.NEAREST)
    icon.save(output, optimize=True)
    print(f"{output}: 64x64 from the view's pixels {CROP}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
