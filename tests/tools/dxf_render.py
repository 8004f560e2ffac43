"""Renders a DXF file to PNG with ezdxf's drawing add-on and matplotlib,
to look at a converted drawing beside dwg-info's own --png of the DWG.

    /usr/bin/python3 tests/tools/dxf_render.py IN.dxf OUT.png [--paper]

Needs python3-ezdxf and python3-matplotlib (Debian). --paper draws paper
space instead of model space.
"""
import sys

import ezdxf
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from ezdxf.addons.drawing import Frontend, RenderContext  # noqa: E402
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend  # noqa: E402


def main(arguments):
    if len(arguments) < 2:
        sys.exit(__doc__)
    doc = ezdxf.readfile(arguments[0])
    layout = doc.layout("Layout1") if "--paper" in arguments[2:] else doc.modelspace()
    figure = plt.figure(figsize=(8, 6), dpi=100)
    axes = figure.add_axes([0, 0, 1, 1])
    Frontend(RenderContext(doc), MatplotlibBackend(axes)).draw_layout(layout, finalize=True)
    figure.savefig(arguments[1], dpi=100, facecolor="black")


if __name__ == "__main__":
    main(sys.argv[1:])
