"""MAXIMISE and MINIMISE whose choice lies on a range's first or last value:
-json lists those ranges after the rows and the chart says so above its
plot; the chart's y axis is the objective as written, its plot as tall as
the picture allows."""

import re

import pytest

from conftest import json_document, run_program

# SELF grows with the turns: the largest is at N's last value, the smallest
# at its first; 10 uH lies between (about 19.3 turns by SOLVE, 19.2 by
# Wheeler's formula), so the nearest whole turn is inside the range.
TURNS = ("N = [from 5 to 60 step 1]\n"
         "C { radius 20 mm  height1 0  height2 40 mm  turns N  conductor 0.5 mm }\n"
         "SHOW N AS N FORMAT \"3.0\"\n")
CASES = [
    ("MAXIMISE SELF(C)", [{"range": "N", "first": False, "last": True}]),
    ("MINIMISE SELF(C)", [{"range": "N", "first": True, "last": False}]),
    ("MINIMISE ABS(SELF(C) - 10e-6)", []),
]


@pytest.mark.parametrize("objective, ends", CASES)
def test_json_lists_the_ranges_at_an_end(ulvo_binary, objective, ends):
    status, out, err = run_program(ulvo_binary, TURNS + objective + "\n", "-json")
    assert status == 0, err
    document = json_document(out)
    assert document["range_ends"] == ends
    assert document["rows"][0][0] == {"MAXIMISE SELF(C)": 60, "MINIMISE SELF(C)": 5}.get(
        objective, 19)


def test_a_range_without_a_name_is_named_by_its_line(ulvo_binary):
    text = ("C { radius [from 10 to 30 step 10] mm  height1 0  height2 40 mm  turns 20"
            "  conductor 0.5 mm }\nMAXIMISE SELF(C)\n")
    status, out, err = run_program(ulvo_binary, text, "-json")
    assert status == 0, err
    assert json_document(out)["range_ends"] == [
        {"range": "range on line 1", "first": False, "last": True}]


@pytest.mark.parametrize("objective, ends", CASES)
def test_chart_labels_the_objective_and_notes_an_end(ulvo_binary, objective, ends):
    status, out, err = run_program(ulvo_binary, TURNS + objective + " ; a comment\n", "-svg")
    assert status == 0, err
    assert ">" + objective.split(" ", 1)[1] + "</text>" in out
    assert ('class="range-end"' in out) == bool(ends)
    if ends:
        which = "last" if ends[0]["last"] else "first"
        assert f"N is at its {which} value" in out


def test_the_objectives_plot_fills_the_picture(ulvo_binary):
    # Twenty columns beside the chart make the picture tall; the plot takes
    # its height less the title above and the axis below (56 + 26 + 64).
    shows = "".join(f"SHOW N * {i} AS C{i}\n" for i in range(20))
    status, out, err = run_program(ulvo_binary, TURNS + shows + "MAXIMISE SELF(C)\n", "-svg")
    assert status == 0, err
    height = float(re.search(r'<svg [^>]*height="([0-9.]+)"', out).group(1))
    panel = re.search(r'<g class="panel">\n<rect [^>]*height="([0-9.]+)"', out)
    assert height > 400
    assert float(panel.group(1)) == pytest.approx(height - 146)
