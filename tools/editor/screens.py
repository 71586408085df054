#!/usr/bin/env python3
"""Writes the editor's two screen templates (assets/Prefabs/UI/UIEditor.json, UIMadeLevels.json).

The editor's screens repeat one button shape many times (the palette, the top bar, the settings
rows, the list rows), so they are generated rather than written by hand. Run it after changing it.
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
KINDS = ["Wall", "Rock", "Spikes", "Saw", "MovingBlock", "LaserGate", "RotatingBar", "Pendulum",
         "Crusher", "SweepLaser", "Debris"]


def rect(amin, amax, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": amin, "anchorMax": amax, "pivot": pivot,
            "anchoredPosition": pos, "sizeDelta": size}


def node(name, comps, children=None, active=True):
    n = {"name": name, "components": comps}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def label(key=None, size=24, color="#FFFFFF", align="MiddleCenter", name="Label"):
    comps = [rect([0, 0], [1, 1], [0.5, 0.5], [0, 2], [-12, -8]),
             {"type": "Text", "text": "", "fontSize": size, "color": color, "bold": True, "alignment": align,
              "overflow": "BestFit", "bestFitMinSize": 12, "bestFitMaxSize": size}]
    if key:
        comps.append({"type": "LocalizedText", "key": key})
    return node(name, comps)


def button(name, amin, pos, size, key=None, style="secondary", method=None, screen="UIEditor", icon=None):
    btn = {"type": "Button", "transition": "SpriteSwap", "pressedSprite": f"Sprites/UI/button_{style}_pressed"}
    if method:
        btn["onClick"] = [{"target": "", "type": screen, "method": method}]
    children = []
    if icon:
        children.append(node("Icon", [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 2], [size[1] * 0.6, size[1] * 0.6]),
                                      {"type": "Image", "sprite": f"Sprites/UI/{icon}", "preserveAspect": True,
                                       "raycastTarget": False}]))
    else:
        children.append(label(key, size=min(26, int(size[1] * 0.45))))
    return node(name, [rect(amin, amin, [0.5, 0.5], pos, size),
                       {"type": "Image", "sprite": f"Sprites/UI/button_{style}", "imageType": "Sliced",
                        "raycastTarget": True}, btn], children)


def panel(name, amin, amax, pivot, pos, size, color, children, active=True, raycast=True):
    return node(name, [rect(amin, amax, pivot, pos, size), {"type": "Image", "color": color, "raycastTarget": raycast}],
                children, active)


def editor():
    top = [
        button("Back", [0, 0.5], [48, 0], [72, 60], style="round", method="OnBack", icon="icon_home"),
        button("World", [0, 0.5], [150, 0], [120, 56], method="OnWorld"),
        button("SectionPrev", [0, 0.5], [240, 0], [48, 56], method="OnSectionPrev", icon="arrow_left"),
        node("Section", [rect([0, 0.5], [0, 0.5], [0.5, 0.5], [310, 0], [84, 56])], [label(size=26)]),
        button("SectionNext", [0, 0.5], [380, 0], [48, 56], method="OnSectionNext", icon="arrow_right"),
        button("SectionAdd", [0, 0.5], [448, 0], [72, 56], key="EditorSectionAdd", method="OnSectionAdd"),
        button("SectionRemove", [0, 0.5], [530, 0], [72, 56], key="EditorSectionRemove", method="OnSectionRemove"),
        button("Undo", [0, 0.5], [640, 0], [112, 56], key="EditorUndo", method="OnUndo"),
        button("Redo", [0, 0.5], [760, 0], [112, 56], key="EditorRedo", method="OnRedo"),
        button("Snap", [0, 0.5], [880, 0], [112, 56], method="OnSnap"),
        button("Check", [0, 0.5], [1000, 0], [112, 56], key="EditorCheck", style="success", method="OnCheck"),
        button("Fly", [0, 0.5], [1140, 0], [150, 56], key="EditorFly", style="primary", method="OnFly"),
    ]
    palette = [button(k, [0.5, 1], [0, -28 - 52 * i], [168, 48], key="EditorPiece" + k) for i, k in enumerate(KINDS)]
    palette.append(button("Share", [0.5, 0], [0, 34], [168, 48], key="EditorShare", style="success", method="OnShare"))
    rows = []
    for i in range(5):
        setting = label(size=22, align="MiddleLeft")
        setting["components"][0] = rect([0, 0], [1, 1], [0.5, 0.5], [-66, 2], [-144, -8])  # clear of - and +
        rows.append(node(f"Setting{i}", [rect([0, 1], [1, 1], [0.5, 1], [0, -132 - 62 * i], [0, 56])], [
            setting,
            button("Minus", [1, 0.5], [-104, 0], [52, 48], key="EditorMinus"),
            button("Plus", [1, 0.5], [-40, 0], [52, 48], key="EditorPlus"),
        ]))
    points = label(size=22, align="MiddleLeft")
    points["components"][0] = rect([0, 0], [1, 1], [0.5, 0.5], [-66, 2], [-144, -8])
    rows.append(node("Points", [rect([0, 1], [1, 1], [0.5, 1], [0, -132], [0, 56])], [
        points,
        button("Minus", [1, 0.5], [-104, 0], [52, 48], key="EditorMinus"),
        button("Plus", [1, 0.5], [-40, 0], [52, 48], key="EditorPlus"),
    ]))
    inspector = panel("Inspector", [1, 1], [1, 1], [1, 1], [-8, -80], [300, 450], "#1C1838DD", [
        node("Title", [rect([0, 1], [1, 1], [0.5, 1], [0, -4], [0, 48])], [label(size=26)]),
        button("Turn", [0, 1], [76, -84], [132, 52], key="EditorTurn", method="OnTurn"),
        button("Delete", [1, 1], [-76, -84], [132, 52], key="EditorDelete", style="danger", method="OnDelete"),
    ] + rows, active=False)
    edge = lambda n, amin, amax, size: node(n, [rect(amin, amax, [0.5, 0.5], [0, 0], size),
                                                 {"type": "Image", "color": "#FFFFFF", "raycastTarget": False}])
    outline = node("Outline", [rect([0, 0], [0, 0], [0.5, 0.5], [0, 0], [10, 10])], [
        edge("Top", [0, 1], [1, 1], [0, 4]), edge("Bottom", [0, 0], [1, 0], [0, 4]),
        edge("Left", [0, 0], [0, 1], [4, 0]), edge("Right", [1, 0], [1, 1], [4, 0])], active=False)
    # A handle on each point of a path or an outline; the board takes the presses on them.
    # A line for each leg of the path (round the outline, which closes), from its start point to
    # the next: white on a dark edge, so it reads on every world's sky. Stretched and turned by
    # the editor about its start (a sprite, since a plain rectangle is drawn unturned).
    handles = node("Handles", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])], [
        node(f"L{k}", [rect([0, 0], [0, 0], [0, 0.5], [0, 0], [10, 8]),
                       {"type": "Image", "sprite": "Sprites/UI/path_line", "raycastTarget": False}], active=False)
        for k in range(8)] + [
        node(f"P{k}", [rect([0, 0], [0, 0], [0.5, 0.5], [0, 0], [34, 34]),
                       {"type": "Image", "sprite": "Sprites/UI/button_round", "raycastTarget": False}],
             [label(size=18)], active=False) for k in range(8)])
    problem = panel("Problem", [0, 0], [0, 0], [0, 1], [0, 0], [360, 90], "#5A1020E6", [
        label(size=20, align="MiddleLeft")], active=False, raycast=False)
    status = panel("Status", [0.5, 0], [0.5, 0], [0.5, 0], [100, 12], [560, 44], "#1C1838CC",
                   [label(size=20)], raycast=False)
    text = lambda n, color, key=None: node(n, [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-24, -8]),
                                               {"type": "Text", "text": "", "fontSize": 22, "color": color,
                                                "alignment": "MiddleLeft", "overflow": "BestFit",
                                                "bestFitMinSize": 12, "bestFitMaxSize": 22}] +
                                              ([{"type": "LocalizedText", "key": key}] if key else []))
    # Publishing: the search's progress over the status line, then what came of it.
    publishing = panel("Publishing", [0.5, 0], [0.5, 0], [0.5, 0], [100, 64], [560, 50], "#1C1838E6", [
        node("Fill", [rect([0, 0], [0, 1], [0, 0.5], [0, 0], [0, 0]),
                      {"type": "Image", "color": "#3FBF6A", "raycastTarget": False}]),
        label(size=18)], active=False, raycast=False)
    name = node("Name", [rect([0, 0], [0, 0], [0, 0], [196, 10], [252, 48]),
                         {"type": "Image", "sprite": "Sprites/UI/panel_inset", "imageType": "Sliced",
                          "raycastTarget": True},
                         {"type": "InputField", "characterLimit": 48, "contentType": "Standard",
                          "transition": "ColorTint", "pressedColor": "#DDE6FF",
                          "textComponent": "Name/Text", "placeholder": "Name/Placeholder"}],
                [text("Placeholder", "#9A8C7A", "EditorNamePlaceholder"), text("Text", "#2A2350")])
    share = share_panel()
    return node("UIEditor", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                             {"type": "UIEditor"}, {"type": "UIPublishBar"},
                             {"type": "FocusScope", "defaultSelection": "TopBar/Back", "cancelButton": "TopBar/Back"}], [
        panel("Board", [0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0], "#00000000", []),
        outline, handles, problem,
        panel("TopBar", [0, 1], [1, 1], [0.5, 1], [0, 0], [0, 72], "#1C1838DD", top),
        panel("Palette", [0, 0], [0, 1], [0, 0.5], [0, -36], [184, -72], "#1C1838DD", palette),
        inspector, status, publishing, name,
        button("Publish", [1, 0], [-124, 96], [216, 52], key="EditorPublish", style="success", method="OnPublish",
               screen="UIPublishBar"),
        button("FlyHere", [1, 0], [-124, 36], [216, 52], key="EditorFlyHere", style="primary", method="OnFlyHere"),
        share])


def field(name, pos, size, placeholder, limit=0, under=""):
    text = lambda n, color, key=None: node(n, [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-24, -8]),
                                               {"type": "Text", "text": "", "fontSize": 22, "color": color,
                                                "alignment": "MiddleLeft", "overflow": "Ellipsis"}] +
                                              ([{"type": "LocalizedText", "key": key}] if key else []))
    return node(name, [rect([0.5, 1], [0.5, 1], [0.5, 0.5], pos, size),
                       {"type": "Image", "sprite": "Sprites/UI/panel_inset", "imageType": "Sliced",
                        "raycastTarget": True},
                       {"type": "InputField", "characterLimit": limit, "contentType": "Standard",
                        "transition": "ColorTint", "pressedColor": "#DDE6FF",
                        "textComponent": f"{under}{name}/Text", "placeholder": f"{under}{name}/Placeholder"}],
                [text("Placeholder", "#9A8C7A", placeholder), text("Text", "#2A2350")])


def caption(name, key, y, size=22, color="#B8B1E6"):
    return node(name, [rect([0.5, 1], [0.5, 1], [0.5, 0.5], [0, y], [820, 34]),
                       {"type": "Text", "text": "", "fontSize": size, "color": color, "bold": True,
                        "alignment": "MiddleLeft", "overflow": "BestFit", "bestFitMinSize": 12,
                        "bestFitMaxSize": size}] + ([{"type": "LocalizedText", "key": key}] if key else []))


def share_panel():
    """The sharing panel over the editor: the code and Copy, a code pasted and read in, a file."""
    b = lambda name, pos, size, key, method, style="secondary": button(
        name, [0.5, 1], pos, size, key=key, style=style, method=method, screen="UIEditorShare")
    for_share = lambda n: {**n, "components": [
        {**c, "onClick": [{**call, "target": "Share"} for call in c["onClick"]]} if c["type"] == "Button" else c
        for c in n["components"]]}
    code = node("Code", [rect([0.5, 1], [0.5, 1], [0.5, 0.5], [-90, -120], [640, 52]),
                         {"type": "Image", "sprite": "Sprites/UI/panel_inset", "imageType": "Sliced"}], [
        node("Text", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-24, -8]),
                      {"type": "Text", "text": "", "fontSize": 20, "color": "#2A2350", "alignment": "MiddleLeft",
                       "overflow": "Ellipsis"}])])
    close = button("Close", [1, 1], [-40, -40], [60, 60], style="round", icon="icon_close", method="OnClose",
                   screen="UIEditorShare")
    children = [
        node("Title", [rect([0.5, 1], [0.5, 1], [0.5, 0.5], [0, -40], [600, 56]),
                       {"type": "Text", "text": "", "fontSize": 36, "color": "#FFFFFF", "bold": True,
                        "alignment": "MiddleCenter"}, {"type": "LocalizedText", "key": "EditorShareTitle"}]),
        caption("CodeCaption", "EditorShareCode", -82),
        code,
        b("Copy", [330, -120], [150, 52], "EditorCopy", "OnCopy", "primary"),
        caption("PasteCaption", "EditorSharePaste", -178),
        field("Pasted", [-170, -216], [480, 52], "EditorPastePlaceholder", under="Share/Panel/"),
        b("Paste", [150, -216], [140, 52], "EditorPaste", "OnPaste"),
        b("Import", [330, -216], [150, 52], "EditorImport", "OnImport", "success"),
        caption("FileCaption", "EditorShareFile", -274),
        field("File", [-170, -312], [480, 52], "EditorFilePlaceholder", 64, under="Share/Panel/"),
        b("Export", [150, -312], [140, 52], "EditorExport", "OnExport"),
        b("Load", [330, -312], [150, 52], "EditorLoadFile", "OnLoadFile", "success"),
        node("Files", [rect([0.5, 1], [0.5, 1], [0.5, 0.5], [-360, -364], [150, 40]),
                       {"type": "Text", "text": "", "fontSize": 18, "color": "#B8B1E6", "bold": True,
                        "alignment": "MiddleLeft", "overflow": "BestFit", "bestFitMinSize": 12,
                        "bestFitMaxSize": 18}, {"type": "LocalizedText", "key": "EditorFilesHere"}], active=False),
    ] + [
        # The level files already in the folder: a tap puts one's name in the field.
        {**button(f"File{k}", [0.5, 1], [-195 + 170 * k, -364], [160, 40]), "active": False} for k in range(4)
    ] + [
        node("Message", [rect([0.5, 1], [0.5, 1], [0.5, 0.5], [0, -420], [820, 80]),
                         {"type": "Text", "text": "", "fontSize": 22, "color": "#FFFFFF", "bold": True,
                          "alignment": "MiddleCenter", "overflow": "BestFit", "bestFitMinSize": 14,
                          "bestFitMaxSize": 22}]),
        close,
    ]
    children = [for_share(c) if any(x["type"] == "Button" and x.get("onClick") for x in c["components"]) else c
                for c in children]
    panel_node = panel("Panel", [0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [900, 480], "#1C1838F5", children)
    return node("Share", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                          {"type": "Image", "color": "#0A081CB0", "raycastTarget": True},
                          {"type": "UIEditorShare"},
                          {"type": "FocusScope", "defaultSelection": "Share/Panel/Copy",
                           "cancelButton": "Share/Panel/Close"}],
                [panel_node], active=False)


def made_levels():
    rows = []
    for i in range(6):
        rows.append(panel(f"Row{i}", [0.5, 1], [0.5, 1], [0.5, 1], [0, -150 - 80 * i], [1100, 70], "#2A2350E6", [
            # One line high, so that a long row is set smaller rather than broken over two.
            node("Label", [rect([0, 0], [1, 1], [0.5, 0.5], [-140, 0], [-320, -30]),
                           {"type": "Text", "text": "", "fontSize": 26, "color": "#FFFFFF", "bold": True,
                            "alignment": "MiddleLeft", "overflow": "BestFit", "bestFitMinSize": 16,
                            "bestFitMaxSize": 26}]),
            button("Open", [1, 0.5], [-220, 0], [140, 54], key="EditorOpen", style="primary", screen="UIMadeLevels"),
            button("Delete", [1, 0.5], [-70, 0], [130, 54], key="EditorDelete", style="danger", screen="UIMadeLevels"),
        ], active=False))
    return node("UIMadeLevels", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]), {"type": "UIMadeLevels"},
                                 {"type": "FocusScope", "defaultSelection": "New", "cancelButton": "Back"}], [
        panel("Night", [0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0], "#1C1838", []),
        node("Title", [rect([0.5, 1], [0.5, 1], [0.5, 1], [0, -24], [600, 70]),
                       {"type": "Text", "text": "", "fontSize": 48, "color": "#FFFFFF", "bold": True,
                        "alignment": "MiddleCenter"}, {"type": "LocalizedText", "key": "EditorMyLevels"}]),
        button("Back", [0, 1], [70, -60], [80, 72], style="round", method="OnBack", screen="UIMadeLevels",
               icon="icon_home"),
        button("New", [1, 1], [-150, -60], [240, 64], key="EditorNewLevel", style="primary", method="OnNew",
               screen="UIMadeLevels"),
        button("Shared", [1, 0], [-170, 50], [280, 60], key="SharedButton", style="success", method="OnShared",
               screen="UIMadeLevels"),
        node("Empty", [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [800, 80]),
                       {"type": "Text", "text": "", "fontSize": 28, "color": "#B8B1E6", "alignment": "MiddleCenter"},
                       {"type": "LocalizedText", "key": "EditorNoLevels"}], active=False),
        button("Prev", [0.5, 0], [-80, 50], [64, 56], method="OnPrev", screen="UIMadeLevels", icon="arrow_left"),
        button("Next", [0.5, 0], [80, 50], [64, 56], method="OnNext", screen="UIMadeLevels", icon="arrow_right"),
    ] + rows)


if __name__ == "__main__":
    for name, tree in (("UIEditor", editor()), ("UIMadeLevels", made_levels())):
        (ROOT / "assets/Prefabs/UI" / f"{name}.json").write_text(json.dumps(tree, indent=1) + "\n")
