#!/usr/bin/env python3
"""Writes the "Shared levels" screen's template (assets/Prefabs/UI/UISharedLevels.json).

It is built from the editor screens' own parts (tools/editor/screens.py), so the list looks like
"My levels", from which it is reached. Run it after changing it.
"""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools/editor"))
import screens  # noqa: E402  (found through the path just given)
rect, node, button, panel = screens.rect, screens.node, screens.button, screens.panel


def text(name, pos, size, font, color, align, key=None, active=True):
    comps = [rect([0.5, 1], [0.5, 1], [0.5, 1], pos, size),
             {"type": "Text", "text": "", "fontSize": font, "color": color, "bold": True, "alignment": align,
              "overflow": "BestFit", "bestFitMinSize": 12, "bestFitMaxSize": font}]
    if key:
        comps.append({"type": "LocalizedText", "key": key})
    return node(name, comps, active=active)


def fill(name, pos, size, font, color, align):
    """A text filling its parent row, shifted by POS and shrunk by SIZE."""
    return node(name, [rect([0, 0], [1, 1], [0.5, 0.5], pos, size),
                       {"type": "Text", "text": "", "fontSize": font, "color": color, "bold": True,
                        "alignment": align, "overflow": "BestFit", "bestFitMinSize": 12, "bestFitMaxSize": font}])


def shared_levels():
    rows = []
    for i in range(6):
        rows.append(panel(f"Row{i}", [0.5, 1], [0.5, 1], [0.5, 1], [0, -212 - 72 * i], [1100, 64], "#2A2350E6", [
            fill("Label", [-230, 0], [-500, -8], 26, "#FFFFFF", "MiddleLeft"),
            fill("Figures", [200, 0], [-710, -8], 22, "#FFE08A", "MiddleRight"),
            button("Play", [1, 0.5], [-80, 0], [140, 54], key="SharedPlay", style="primary", screen="UISharedLevels"),
        ], active=False))
    screen = "UISharedLevels"
    return node(screen, [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]), {"type": screen},
                         {"type": "FocusScope", "defaultSelection": "Newest", "cancelButton": "Back"}], [
        panel("Night", [0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0], "#1C1838", []),
        text("Title", [0, -24], [600, 70], 48, "#FFFFFF", "MiddleCenter", key="SharedTitle"),
        text("Order", [0, -176], [600, 36], 22, "#B8B1E6", "MiddleCenter"),
        button("Back", [0, 1], [70, -60], [80, 72], style="round", method="OnBack", screen=screen, icon="icon_home"),
        button("Newest", [0.5, 1], [-140, -128], [260, 56], key="SharedNewest", method="OnNewest", screen=screen),
        button("MostPlayed", [0.5, 1], [140, -128], [260, 56], key="SharedMostPlayed", method="OnMostPlayed",
               screen=screen),
        node("Status", [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [1000, 120]),
                        {"type": "Text", "text": "", "fontSize": 28, "color": "#B8B1E6", "alignment": "MiddleCenter",
                         "overflow": "BestFit", "bestFitMinSize": 14, "bestFitMaxSize": 28}], active=False),
        button("Prev", [0.5, 0], [-80, 50], [64, 56], method="OnPrev", screen=screen, icon="arrow_left"),
        button("Next", [0.5, 0], [80, 50], [64, 56], method="OnNext", screen=screen, icon="arrow_right"),
    ] + rows)


if __name__ == "__main__":
    (ROOT / "assets/Prefabs/UI/UISharedLevels.json").write_text(json.dumps(shared_levels(), indent=1) + "\n")
