#!/usr/bin/env python3
"""Writes the loading, result and bullet-camera screens (Prefabs/UI/Loading.json, Result.json,
ActionCamera.json) and the ad stand-in's placeholders (Prefabs/Ads/Banner.json, Interstitial.json),
all in the visual language of ui_layout.py.

- Loading: the game's name, the loading label in the system's language (11 languages), the progress
  bar of the start-up, and the damaged-data panel that stays hidden unless the game data cannot be
  used (its text wraps inside the panel).
- Result: one panel with the stage number, the clear or the failed page (title, and the summary or
  the reason), and the RETRY and NEXT buttons under both.
- ActionCamera: letterbox bars over the slow-motion bullet camera with its caption.
- Ads: the banner's bar at the bottom centre and the interstitial's full-screen panel with its
  countdown and close button, each on a canvas of its own drawn above the game's, each saying that
  it is a placeholder.
"""
import content_json
import ui_layout as ui
from ui_layout import node, rect

RESOURCES = content_json.ASSETS / "resources"

# The loading label in each language the game knows, by the language type's number.
LOADING_TEXTS = [
    (0, "로딩 중..."), (1, "Loading..."), (2, "Chargement..."), (3, "Cargando..."),
    (4, "Wird geladen..."), (5, "載入中..."), (6, "加载中..."), (7, "Загрузка..."),
    (8, "読み込み中..."), (9, "جارٍ التحميل..."), (10, "Đang tải..."),
]

BAR = (640, 18)  # the progress bar's outer size


def loading():
    steps = {"type": "UIStep_Loading", "messageText": "Message/Fill/Text", "messageObject": "Message",
             "progressFill": "Progress/Track/Fill", "progressObjects": ["Label", "Progress"]}
    title = ui.label("Title", "LONGSHOT", ui.centred((900, 130), (0, 190)), 88, anchor=ui.MIDDLE_CENTER)
    rule = node("Rule", ui.centred((120, 4), (0, 128)), ui.image(color=ui.ACCENT))
    message = ui.panel("Message", ui.centred((1000, 240), (0, -5)), accent=ui.DANGER, active=False, children=[
        ui.label("Text", "", rect((0, 0), (1, 1), (0, -ui.STRIP / 2), (-2 * ui.PADDING, -2 * ui.PADDING - ui.STRIP)),
                 ui.CAPTION + 2, anchor=ui.UPPER_LEFT),
    ])
    label = node("Label", ui.centred((900, 64), (0, -160)), ui.text("Loading...", 40, language=""),
                 {"type": "InitLoadingLocalize", "text": [{"type": t, "text": s} for t, s in LOADING_TEXTS]})
    progress = node("Progress", ui.centred(BAR, (0, -215)), ui.image(color=ui.PANEL_RIM), children=[
        node("Track", rect((0, 0), (1, 1), (0, 0), (-4, -4)), ui.image(color=ui.INSET), children=[
            node("Fill", rect((0, 0), (0, 1), pivot=(0, 0.5)), ui.image(color=ui.ACCENT)),
        ]),
    ])
    return node("Loading", ui.fill(), ui.image(color=ui.BACKDROP, hits=True), steps,
                children=[title, rule, message, label, progress])


def outcome_page(name, accent, title, line_name, line, active):
    """The clear or the failed page of the result panel: its strip, title and one line under it."""
    return node(name, ui.fill(), children=[
        ui.strip(accent),
        ui.label("Title", title, rect((0, 1), (1, 1), (0, -130), (-2 * ui.PADDING, 100)), ui.TITLE, accent),
        ui.label(line_name, line, rect((0, 1), (1, 1), (0, -215), (-2 * ui.PADDING, 56)), 34),
    ], active=active)


def result():
    steps = {"type": "UIStep_Result", "clearObject": "Panel/Fill/Clear", "failedObject": "Panel/Fill/Failed",
             "failedReasonText": "Panel/Fill/Failed/Reason", "nextButton": "Panel/Fill/Buttons/Next",
             "regameButton": "Panel/Fill/Buttons/Regame", "stageText": "Panel/Fill/Stage"}
    buttons = node("Buttons", rect((0, 0), (1, 0), (0, ui.PADDING + 45), (-2 * ui.PADDING, 90)), children=[
        ui.button("Regame", "RETRY", rect((0, 0), (0.48, 1))),
        ui.button("Next", "NEXT", rect((0.52, 0), (1, 1)), color=ui.ACTION, default=True),
    ])
    panel = ui.panel("Panel", ui.centred((800, 440)), accent=None, children=[
        ui.label("Stage", "", rect((0, 1), (1, 1), (0, -52), (-2 * ui.PADDING, 40)), ui.CAPTION, ui.MUTED),
        outcome_page("Clear", ui.SUCCESS, "MISSION CLEAR", "Summary", "ALL TARGETS DOWN", True),
        outcome_page("Failed", ui.DANGER, "MISSION FAILED", "Reason", "", False),
        buttons,
    ])
    return ui.scrim("Result", steps, children=[panel])


def action_camera():
    """Letterbox bars over the bullet camera, with what is playing and at what speed."""
    def bar(name, top, caption, value, anchor):
        edge = 1 if top else 0
        return node(name, rect((0, edge), (1, edge), (0, -45 if top else 45), (0, 90)), ui.image(color="#000000e0"),
                    children=[ui.label("Caption", caption, rect((0, 0), (1, 1), (0, 0), (-2 * ui.PADDING - 40, 0)),
                                       ui.CAPTION, value, anchor)])
    return node("ActionCamera", ui.fill(), {"type": "UIStep_ActionCamera"}, children=[
        bar("Top", True, "BULLET CAM", ui.DANGER, ui.MIDDLE_LEFT),
        bar("Bottom", False, "SLOW MOTION  1/20", ui.MUTED, 5),
    ])


def ad_badge(position, anchors=(0, 0.5)):
    """The yellow "Ad" mark that every placeholder carries."""
    return node("Badge", rect(anchors, anchors, position, (56, 32)), ui.image(color=ui.SUCCESS), children=[
        ui.label("Label", "Ad", ui.fill(), 22, "#111111"),
    ])


def ad_canvas(name, sort_order, *children):
    return node(name, {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                       "sortOrder": sort_order}, children=list(children))


def banner():
    """A 468 x 60 bar at the bottom centre; the SDK gives it its background colour."""
    bar = node("Bar", rect((0.5, 0), (0.5, 0), (0, 30), (468, 60)), ui.image(color="#000000", hits=True), children=[
        ad_badge((12 + 28, 0)),
        ui.label("Text", "Banner ad placeholder", rect((0, 0), (1, 1), (40, 0), (-96, -8)), 22, ui.MUTED),
    ])
    return ad_canvas("AdBanner", 1000, bar)


def interstitial():
    """A full-screen placeholder: the panel says what would be here, counts down and can be closed."""
    body = ("The ad network's full-screen ad appears here between stages. This build has no ad network: "
            "nothing is loaded and nothing is tracked.")
    panel = ui.panel("Panel", ui.centred((900, 520)), accent=ui.SUCCESS, children=[
        ad_badge((ui.PADDING + 28, -60), anchors=(0, 1)),
        ui.label("Title", "Advertisement placeholder", rect((0, 1), (1, 1), (40, -60), (-2 * ui.PADDING - 160, 72)),
                 ui.HEADING, anchor=ui.MIDDLE_LEFT),
        ui.label("Body", body, rect((0, 1), (1, 1), (0, -225), (-2 * ui.PADDING, 190)), ui.BODY, ui.MUTED,
                 anchor=ui.UPPER_LEFT),
        ui.label("Countdown", "", rect((0, 0), (0.55, 0), (ui.PADDING / 2, 70), (-ui.PADDING, 60)), ui.CAPTION + 2,
                 ui.MUTED, anchor=ui.MIDDLE_LEFT),
        ui.button("Close", "CLOSE", rect((1, 0), (1, 0), (-ui.PADDING - 130, 70), (260, 76)), active=False),
    ])
    return ad_canvas("AdInterstitial", 1001, node("Backdrop", ui.fill(), ui.image(color="#000000f0", hits=True)), panel)


def main():
    content_json.write(RESOURCES / "Prefabs/UI/Loading.json", loading())
    content_json.write(RESOURCES / "Prefabs/UI/Result.json", result())
    content_json.write(RESOURCES / "Prefabs/UI/ActionCamera.json", action_camera())
    content_json.write(RESOURCES / "Prefabs/Ads/Banner.json", banner())
    content_json.write(RESOURCES / "Prefabs/Ads/Interstitial.json", interstitial())


if __name__ == "__main__":
    main()
