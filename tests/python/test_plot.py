"""lobemap.plot and lobemap.plot_svg draw with the tools' conventions: the SVG is lobemap-calc's
own picture, and the matplotlib figure marks the same figures."""

import math
import os
import re
import subprocess

import pytest

import lobemap


@pytest.fixture()
def panels(fixtures):
    return fixtures / "msi" / "panel_t6.msi", fixtures / "msi" / "panel_flat.pln"


def test_plot_svg_is_the_tools_picture(calc, panels, tmp_path):
    run = lobemap.classic(*panels, az1=30, az2=200, spacing=120, phase=45)
    svg = lobemap.plot_svg(run, tmp_path / "p.svg", title="Site A")  # in the run's unit, dBi
    assert (tmp_path / "p.svg").read_text(encoding="utf-8") == svg
    out = tmp_path / "calc.svg"
    subprocess.run([calc, *panels, "--az1", "30", "--az2", "200", "--spacing", "120", "--phase",
                    "45", "--svg", out], check=True, capture_output=True)
    tool = out.read_text(encoding="utf-8")
    # The same writer: the same curve and the same maximum's label, the title block aside.
    curve = re.compile(r'<path class="curve" d="([^"]*)"')
    assert curve.search(svg).group(1) == curve.search(tool).group(1)
    label = re.compile(r'class="max-marker"[^>]*>([^<]*)</text>')
    assert label.search(svg).group(1) == label.search(tool).group(1)
    # "      AZ: 24 °" is bearing 336.
    azimuth = float(run.report[1].split(":")[1].split()[0])
    assert label.search(svg).group(1).endswith(f"at {(360 - azimuth) % 360:.1f}°")


def test_plot_marks_the_figures_of_a_site(fixtures, tmp_path):
    os.environ.setdefault("MPLCONFIGDIR", str(tmp_path))
    import matplotlib

    matplotlib.use("Agg")
    site = lobemap.Site.from_toml(str(fixtures / "array" / "four_panels.toml"))
    angles, levels, figures = site.horizontal()
    ax = lobemap.plot((angles, levels), unit=site.unit.name, title="Four panels")
    texts = [t.get_text() for t in ax.get_legend().get_texts()]
    assert f"max {figures['max_level']:.2f} dBi at {figures['max_angle']:.1f}°" in texts
    assert any(t.startswith("3 dB beam width ") for t in texts)
    block = ax.get_legend().get_title().get_text()
    assert "North up, bearings clockwise" in block and "lobemap " in block
    # The outer ring is the first multiple of 5 or 10 dB above the maximum and says its unit.
    rings = [t.get_text() for t in ax.get_yticklabels()]
    assert rings[0] == f"{math.ceil(figures['max_level'] / 5) * 5:.0f} dBi"
    ax.figure.savefig(tmp_path / "four.png", dpi=200, bbox_inches="tight")
    # A vertical diagram, rectangular: the beam tilt marked.
    angles, levels, _ = site.vertical(0.0)
    ax = lobemap.plot((angles, levels), kind="rectangular", unit="dBi")
    texts = [t.get_text() for t in ax.get_legend().get_texts()]
    assert "beam tilt 6.0° down" in texts


def test_bad_arguments_are_refused(panels):
    run = lobemap.classic(*panels)
    with pytest.raises(ValueError):
        lobemap.plot_svg(run, kind="sideways")
    with pytest.raises(ValueError):
        lobemap.plot_svg(run, range_db=10, ring_step=20)
