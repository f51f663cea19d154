#!/usr/bin/env python3
"""Writes the lobby's mission briefing: the tablet's layout (Prefabs/UI/Lobby.json) and its two
clips (Animation/UI/UI_Table_Appear_01.json slides it in, UI_Table_DisAppear_01.json slides it out
and raises "AnimationEnd" as it ends, which starts the mission).

The tablet fills most of the 1280 x 720 reference screen: the target's preview on the left, the
mission, age, reward and time limit on the right, the page counter with its previous and next
buttons under the preview, and the start button at the bottom right with the settings button
beside it (which opens the settings screen of make_settings.py).

The preview shows a large figure of make_figure.py, standing far below the stage apart from the
portraits' figures, drawn by its own camera into the preview panel (so it slides with the tablet);
the game dresses it like the target on show and starts its slow turn on every page.
"""
import content_json
import make_figure
import ui_layout as ui

RESOURCES = content_json.ASSETS / "resources"
SLIDE = 760  # canvas units below its place that the tablet slides in from
TABLET_SIZE = (1040, 560)
TABLET_Y = 35  # canvas units above the middle: the foot of the screen stays clear for the banner

PREVIEW_FIGURE_X = -20  # metres along the figures' row, clear of the portraits' figures
PREVIEW_VIEW_HEIGHT = 2.2  # metres of the preview's height that its camera takes in
PREVIEW_TURN_SECONDS = 16

ACCENT = "#4fd1ff"
BEZEL = "#1b1f24"
SCREEN = "#0d1217"
MUTED = "#8fa3b3"


def label(name, value, position, size, font, color="#ffffff", anchor=3):
    return ui.node(name, ui.rect((0, 1), (0, 1), position, size, pivot=(0, 1)), ui.text(value, font, color, anchor))


def field(name, caption, y):
    """A caption and its value, one row of the briefing."""
    return [label(f"{name}Caption", caption, (0, y), (360, 40), 26, MUTED),
            label(name, "", (0, y - 38), (360, 60), 44)]


def button(name, caption, anchors, position, size, color, font=40):
    return ui.node(name, ui.rect(anchors, anchors, position, size), ui.image(color=color, hits=True), {"type": "Button"},
                   children=[ui.node("Label", ui.rect((0, 0), (1, 1)), ui.text(caption, font))])


def layout():
    details = ui.node("Details", ui.rect((0.5, 0), (1, 1), (0, 0), (-40, -60), pivot=(0, 0.5)), children=[
        label("Mission", "", (0, 0), (420, 70), 52, ACCENT),
        *field("Age", "AGE", -100), *field("Reward", "REWARD", -190), *field("Time", "TIME LIMIT", -280),
    ])
    preview = ui.node("Preview", ui.rect((0, 0), (0.5, 1), (0, 20), (-60, -100)), ui.image(color="#121b22"),
                      children=[label("Caption", "TARGET", (20, -12), (300, 40), 26, MUTED)])
    pages = ui.node("Pages", ui.rect((0.25, 0), (0.25, 0), (0, 50), (360, 70)), children=[
        button("Prev", "<", (0, 0.5), (35, 0), (70, 70), "#26323c"),
        ui.node("Count", ui.rect((0.5, 0.5), (0.5, 0.5), (0, 0), (200, 70)), ui.text("", 40)),
        button("Next", ">", (1, 0.5), (-35, 0), (70, 70), "#26323c"),
    ])
    start = button("Start", "START", (1, 0), (-170, 60), (280, 80), "#d9480f", font=48)
    settings = button("Settings", "SETTINGS", (1, 0), (-420, 60), (180, 80), "#26323c", font=30)
    settings["components"].append({"type": "OpenSettingsButton"})
    screen = ui.node("Screen", ui.rect((0, 0), (1, 1), (0, 0), (-40, -40)), ui.image(color=SCREEN),
                     children=[preview, details, pages, start, settings])
    tablet = ui.node("Tablet", ui.rect((0.5, 0.5), (0.5, 0.5), (0, TABLET_Y), TABLET_SIZE), ui.image(color=BEZEL),
                     {"type": "Animation", "clips": ["Animation/UI/UI_Table_Appear_01",
                                                     "Animation/UI/UI_Table_DisAppear_01"]},
                     {"type": "AnimationEventCallback"},
                     children=[screen])
    steps = {
        "type": "UIStep_Lobby",
        "startButton": "Tablet/Screen/Start", "prevButton": "Tablet/Screen/Pages/Prev",
        "nextButton": "Tablet/Screen/Pages/Next", "tabletAnimation": "Tablet",
        "stageText": "Tablet/Screen/Details/Mission", "ageText": "Tablet/Screen/Details/Age",
        "timeText": "Tablet/Screen/Details/Time", "rewardText": "Tablet/Screen/Details/Reward",
        "targetCount": "Tablet/Screen/Pages/Count",
        "character": "Figure", "meshRenderer": "Figure",
    }
    figure = make_figure.figure_with_camera("Figure", make_figure.FIGURE_LAYERS[3], PREVIEW_FIGURE_X,
                                            "Tablet/Screen/Preview", PREVIEW_VIEW_HEIGHT, PREVIEW_TURN_SECONDS,
                                            play_awake=False)
    return ui.node("Lobby", ui.rect((0, 0), (1, 1)), ui.image(color="#00000066"), steps,
                   children=[tablet, *figure])


def slide(name, start, end, seconds, event=None):
    """The tablet moves from `start` to `end` canvas units up, easing at both ends."""
    clip = {"name": name, "length": seconds, "loop": False, "tracks": [
        {"path": "", "property": "anchoredPosition",
         "y": {"keys": [{"time": 0, "value": start}, {"time": seconds, "value": end}]}},
    ]}
    if event:
        clip["events"] = [{"time": seconds, "name": event}]
    return clip


def main():
    content_json.write(RESOURCES / "Animation/UI/UI_Table_Appear_01.json",
                       slide("UI_Table_Appear_01", TABLET_Y - SLIDE, TABLET_Y, 0.45))
    content_json.write(RESOURCES / "Animation/UI/UI_Table_DisAppear_01.json",
                       slide("UI_Table_DisAppear_01", TABLET_Y, TABLET_Y - SLIDE, 0.35, event="AnimationEnd"))
    content_json.write(RESOURCES / "Prefabs/UI/Lobby.json", layout())


if __name__ == "__main__":
    main()
