#!/usr/bin/env python3
"""Writes the settings screen (Prefabs/UI/Settings.json) in the visual language of ui_layout.py.

A canvas of its own, drawn above the game's screens (and below the ad stand-in's), hidden until
the lobby's Settings button or the pause menu opens it: a scrim that keeps touches off what lies
behind, and one panel with the title, two columns of labelled rows and the Back button.

- Aim: the crosshair's and the scope's sensitivity (sliders over 0.25 to 4 in powers of two, so
  1 sits in the middle), whether the scope's sensitivity follows its zoom, inverted vertical aim.
- Display: full screen, the frame-rate cap (a stepper: off, 30, 60, 120, 144), vertical sync.
- Sound: the master, effects, ambience and interface volumes (sliders, 0 to 100 %).
- Language: a stepper over the system's language and the eleven languages of the tables.

Every fixed text carries its translations for the eleven languages (InitLoadingLocalize, which
relabels it when the player picks another language); the texts that change with a value (on, off,
the system's language, each language's own name) are tables of the SettingsScreen component.
"""
import content_json
import ui_layout as ui
from ui_layout import node, rect

RESOURCES = content_json.ASSETS / "resources"

SORT_ORDER = 500  # above the game's canvas, below the ad stand-in's (1000 and up)
# The panel stands clear of the ad banner's bar (60 units high at the bottom centre) even on the
# lowest canvas (623 units at 21:9).
BANNER_CLEARANCE = 62
PANEL_SIZE = (ui.SAFE_WIDTH, 558)
PANEL_Y = BANNER_CLEARANCE + PANEL_SIZE[1] / 2 - 623 / 2  # canvas units above the middle
COLUMN_WIDTH = 500
TITLE = 36
TITLE_HEIGHT = 56
ROW_HEIGHT = 56  # a caption may take two lines
HEADING_HEIGHT = 34
CONTROL_WIDTH = 150  # a slider's track
VALUE_WIDTH = 64  # the value beside a slider
TOGGLE_WIDTH = 120
WIDE_WIDTH = CONTROL_WIDTH + 10 + VALUE_WIDTH  # a slider with its value, or a stepper
CAPTION_WIDTH = COLUMN_WIDTH - 10 - WIDE_WIDTH
LANGUAGE_WIDTH = 320  # the language stepper, which has the row to itself under its heading
TOP = -6 - TITLE_HEIGHT  # where the columns start, under the title
ROW_TEXT = 19

# The languages by the language type's number: Korean, English, French, Spanish, German,
# Traditional and Simplified Chinese, Russian, Japanese, Arabic, Vietnamese.
LANGUAGES = ["ko", "en", "fr", "es", "de", "zh-Hant", "zh-Hans", "ru", "ja", "ar", "vi"]

# Each text in the languages' order.
TEXTS = {
    "title": ["설정", "SETTINGS", "PARAMÈTRES", "AJUSTES", "EINSTELLUNGEN", "設定", "设置", "НАСТРОЙКИ", "設定",
              "الإعدادات", "CÀI ĐẶT"],
    "aim": ["조준", "AIM", "VISÉE", "PUNTERÍA", "ZIELEN", "瞄準", "瞄准", "ПРИЦЕЛ", "照準", "التصويب", "NGẮM"],
    "display": ["화면", "DISPLAY", "AFFICHAGE", "PANTALLA", "ANZEIGE", "顯示", "显示", "ЭКРАН", "画面", "العرض",
                "HIỂN THỊ"],
    "sound": ["사운드", "SOUND", "SON", "SONIDO", "TON", "聲音", "声音", "ЗВУК", "サウンド", "الصوت", "ÂM THANH"],
    "languageHeading": ["언어", "LANGUAGE", "LANGUE", "IDIOMA", "SPRACHE", "語言", "语言", "ЯЗЫК", "言語", "اللغة",
                        "NGÔN NGỮ"],
    "crosshairSensitivity": ["조준선 감도", "Crosshair sensitivity", "Sensibilité du viseur",
                             "Sensibilidad de la mira", "Fadenkreuz-Empfindlichkeit", "準星靈敏度", "准星灵敏度",
                             "Чувствительность прицела", "照準の感度", "حساسية التصويب", "Độ nhạy tâm ngắm"],
    "scopeSensitivity": ["스코프 감도", "Scope sensitivity", "Sensibilité de la lunette", "Sensibilidad del visor",
                         "Zielfernrohr-Empfindlichkeit", "瞄準鏡靈敏度", "瞄准镜灵敏度", "Чувствительность оптики",
                         "スコープの感度", "حساسية المنظار", "Độ nhạy ống ngắm"],
    "scopeFollowsFieldOfView": ["스코프 감도를 배율에 맞춤", "Scope follows zoom", "Lunette selon le zoom",
                                "Visor según el zoom", "Zielfernrohr folgt dem Zoom", "瞄準鏡隨縮放調整",
                                "瞄准镜随缩放调整", "Оптика по приближению", "スコープ感度のズーム連動",
                                "المنظار يتبع التكبير", "Ống ngắm theo độ phóng"],
    "invertVerticalAim": ["상하 조준 반전", "Invert vertical aim", "Inverser la visée verticale",
                          "Invertir apuntado vertical", "Vertikale Achse umkehren", "反轉垂直瞄準", "反转垂直瞄准",
                          "Инверсия по вертикали", "上下の照準を反転", "عكس التصويب العمودي", "Đảo trục ngắm dọc"],
    "masterVolume": ["마스터 볼륨", "Master volume", "Volume général", "Volumen general", "Gesamtlautstärke",
                     "主音量", "主音量", "Общая громкость", "マスター音量", "مستوى الصوت العام", "Âm lượng chung"],
    "effectsVolume": ["효과음", "Effects", "Effets", "Efectos", "Effekte", "音效", "音效", "Эффекты", "効果音",
                      "المؤثرات", "Hiệu ứng"],
    "ambienceVolume": ["환경음", "Ambience", "Ambiance", "Ambiente", "Umgebung", "環境音", "环境音", "Окружение",
                       "環境音", "الأجواء", "Môi trường"],
    "interfaceVolume": ["인터페이스", "Interface", "Interface", "Interfaz", "Oberfläche", "介面", "界面",
                        "Интерфейс", "インターフェース", "الواجهة", "Giao diện"],
    "fullscreen": ["전체 화면", "Full screen", "Plein écran", "Pantalla completa", "Vollbild", "全螢幕", "全屏",
                   "Полный экран", "フルスクリーン", "ملء الشاشة", "Toàn màn hình"],
    "frameRateCap": ["프레임 제한", "Frame-rate cap", "Limite d'images/s", "Límite de FPS", "Bildraten-Limit",
                     "幀率上限", "帧率上限", "Предел частоты кадров", "フレームレート上限", "حد معدل الإطارات",
                     "Giới hạn khung hình"],
    "verticalSync": ["수직 동기화", "Vertical sync", "Synchro verticale", "Sincronización vertical",
                     "Vertikale Synchronisierung", "垂直同步", "垂直同步", "Вертикальная синхронизация", "垂直同期",
                     "المزامنة العمودية", "Đồng bộ dọc"],
    "language": ["언어", "Language", "Langue", "Idioma", "Sprache", "語言", "语言", "Язык", "言語", "اللغة",
                 "Ngôn ngữ"],
    "back": ["뒤로", "BACK", "RETOUR", "VOLVER", "ZURÜCK", "返回", "返回", "НАЗАД", "戻る", "رجوع", "QUAY LẠI"],
    "on": ["켬", "On", "Oui", "Sí", "An", "開", "开", "Вкл", "オン", "تشغيل", "Bật"],
    "off": ["끔", "Off", "Non", "No", "Aus", "關", "关", "Выкл", "オフ", "إيقاف", "Tắt"],
    "system": ["시스템 기본값", "System default", "Langue du système", "Idioma del sistema", "Systemsprache",
               "系統預設", "系统默认", "Язык системы", "システムの設定", "لغة النظام", "Mặc định hệ thống"],
    # Each language in its own words (the stepper shows the language it would pick).
    "languageName": ["한국어", "English", "Français", "Español", "Deutsch", "繁體中文", "简体中文", "Русский", "日本語",
                     "العربية", "Tiếng Việt"],
}
assert all(len(texts) == len(LANGUAGES) for texts in TEXTS.values())


def table(key):
    """A text's translations as the game reads them: (language type number, text) entries."""
    return [{"type": number, "text": text} for number, text in enumerate(TEXTS[key])]


def localized(name, key, rectangle, size, color=ui.TEXT, anchor=ui.MIDDLE_CENTER, bold=None):
    """A label laid out in English that shows the interface's language."""
    return node(name, rectangle, ui.text(TEXTS[key][1], size, color, anchor, bold=bold),
                {"type": "InitLoadingLocalize", "text": table(key)})


def at(x, y, size):
    """A rectangle of `size` whose top-left corner is `x`, `y` canvas units from the parent's."""
    return rect((0, 1), (0, 1), (x, y), size, pivot=(0, 1))


def slider(low, high, whole):
    """A slider (its hit area, the track with its fill, and the handle) with its value to its right."""
    track = node("Track", rect((0, 0.5), (1, 0.5), (0, 0), (0, 8)), ui.image(color=ui.INSET), children=[
        node("Fill", rect((0, 0), (0, 1)), ui.image(color=ui.ACCENT)),
    ])
    handle = node("Handle", rect((0, 0.5), (0, 0.5), (0, 0), (14, 30)), ui.image(color=ui.TEXT))
    bar = node("Slider", rect((0, 0), (0, 1), (CONTROL_WIDTH / 2, 0), (CONTROL_WIDTH, 0)),
               ui.image(color="#00000000", hits=True),
               {"type": "Slider", "minValue": low, "maxValue": high, "wholeNumbers": whole,
                "fill": "Slider/Track/Fill", "handle": "Slider/Handle"}, children=[track, handle])
    value = node("Value", rect((1, 0), (1, 1), (-VALUE_WIDTH / 2, 0), (VALUE_WIDTH, 0)),
                 ui.text("", ROW_TEXT, ui.MUTED, ui.MIDDLE_LEFT, wrap=False))
    return [], [bar, value]


def toggle():
    return [ui.image(color=ui.SECONDARY, hits=True),
            {"type": "Button", "highlightedTint": [1.18, 1.18, 1.18, 1], "pressedTint": [0.7, 0.7, 0.7, 1]}], [
        ui.label("Label", "", ui.fill(), ROW_TEXT),
    ]


def stepper():
    def arrow(name, caption, anchor, x):
        return ui.button(name, caption, rect((anchor, 0.5), (anchor, 0.5), (x, 0), (40, 40)), size=ROW_TEXT)
    return [], [
        arrow("Prev", "<", 0, 20),
        node("Value", rect((0, 0), (1, 1), (0, 0), (-90, 0)), ui.text("", ROW_TEXT, anchor=ui.MIDDLE_CENTER,
                                                                        wrap=False)),
        arrow("Next", ">", 1, -20),
    ]


# The columns: (heading key, [(row key, control kind and its arguments)]).
LEFT = [
    ("aim", [("crosshairSensitivity", (slider, -2, 2, False)), ("scopeSensitivity", (slider, -2, 2, False)),
             ("scopeFollowsFieldOfView", (toggle,)), ("invertVerticalAim", (toggle,))]),
    ("display", [("fullscreen", (toggle,)), ("frameRateCap", (stepper,)), ("verticalSync", (toggle,))]),
]
RIGHT = [
    ("sound", [("masterVolume", (slider, 0, 100, True)), ("effectsVolume", (slider, 0, 100, True)),
               ("ambienceVolume", (slider, 0, 100, True)), ("interfaceVolume", (slider, 0, 100, True))]),
    ("languageHeading", [("language", (stepper,))]),
]


def row(key, control, x, y):
    make, *arguments = control
    components, children = make(*arguments)
    name = key[0].upper() + key[1:]
    if key == "language":  # the heading says what it is
        return node(name, at(x, y, (COLUMN_WIDTH, ROW_HEIGHT)), children=[
            node("Control", rect((0, 0.5), (0, 0.5), (LANGUAGE_WIDTH / 2, 0), (LANGUAGE_WIDTH, 40)), *components,
                 children=children),
        ])
    width = TOGGLE_WIDTH if make is toggle else WIDE_WIDTH
    return node(name, at(x, y, (COLUMN_WIDTH, ROW_HEIGHT)), children=[
        localized("Caption", key, at(0, 0, (CAPTION_WIDTH, ROW_HEIGHT)), ROW_TEXT, anchor=ui.MIDDLE_LEFT),
        node("Control", rect((0, 0.5), (0, 0.5), (CAPTION_WIDTH + 10 + width / 2, 0), (width, 40)), *components,
             children=children),
    ])


def column(sections, x, top):
    """The sections' headings and rows from `top` down; returns the nodes and the controls' paths."""
    nodes, paths, y = [], {}, top
    for heading, rows in sections:
        name = heading[0].upper() + heading[1:].removesuffix("Heading") + "Heading"
        nodes.append(localized(name, heading,
                               at(x, y, (COLUMN_WIDTH, HEADING_HEIGHT)), ROW_TEXT + 1, ui.ACCENT, ui.MIDDLE_LEFT,
                               bold=True))
        y -= HEADING_HEIGHT
        for key, control in rows:
            made = row(key, control, x, y)
            nodes.append(made)
            paths[key] = f"Panel/Fill/{made['name']}/Control"
            if control[0] is slider:
                # A template's references are paths from its root.
                bar = next(c for c in made["children"][-1]["children"][0]["components"] if c["type"] == "Slider")
                for field in ("fill", "handle"):
                    bar[field] = f"{paths[key]}/{bar[field]}"
                paths[key] += "/Slider"
            y -= ROW_HEIGHT
        y -= 8
    return nodes, paths


def layout():
    width, height = PANEL_SIZE
    inner = width - 2 * ui.RIM
    gap = inner - 2 * ui.PADDING - 2 * COLUMN_WIDTH
    left, left_paths = column(LEFT, ui.PADDING, TOP)
    right, right_paths = column(RIGHT, ui.PADDING + COLUMN_WIDTH + gap, TOP)
    back = ui.button("Back", TEXTS["back"][1], rect((1, 0), (1, 0), (-ui.PADDING - 110, ui.PADDING + 34), (220, 68)),
                     color=ui.ACTION)
    back["children"][0]["components"].append({"type": "InitLoadingLocalize", "text": table("back")})
    panel = ui.panel("Panel", ui.centred(PANEL_SIZE, (0, PANEL_Y)), children=[
        localized("Title", "title", rect((0, 1), (1, 1), (0, -6 - TITLE_HEIGHT / 2), (-2 * ui.PADDING, TITLE_HEIGHT)),
                  TITLE, bold=True),
        *left, *right, back,
    ])
    screen = {"type": "SettingsScreen", **left_paths, **right_paths, "backButton": "Panel/Fill/Back",
              "onText": table("on"), "offText": table("off"), "systemLanguageText": table("system"),
              "languageNames": table("languageName")}
    canvas = {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
              "sortOrder": SORT_ORDER}
    scrim = node("Scrim", ui.fill(), ui.image(color=ui.SCRIM, hits=True))
    return node("Settings", canvas, screen, children=[scrim, panel], active=False)


def main():
    content_json.write(RESOURCES / "Prefabs/UI/Settings.json", layout())


if __name__ == "__main__":
    main()
