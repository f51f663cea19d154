#!/usr/bin/env python3
"""Writes the pause menu (Prefabs/UI/Pause.json) in the visual language of ui_layout.py: a canvas of its
own above the game's screens (below the ad stand-in's), a scrim that dims the stage and keeps touches
off it, and a panel with the title and four buttons in a column: RESUME (the main action, and the
keyboard's default), SETTINGS (shown only while the game has a settings screen to open; the buttons
below it then close up, PauseMenu.buttonPitch apart), RESTART STAGE and QUIT STAGE. Every label
speaks the system's language (11 languages) through InitLoadingLocalize.
"""
import content_json
import ui_layout as ui
from ui_layout import node, rect

RESOURCES = content_json.ASSETS / "resources"

SORT_ORDER = 100  # above the game's canvas (0), below the ad placeholders (1000 and up)
PANEL_WIDTH = 600
BUTTON = (520, 76)
PITCH = 96           # between two buttons' centres
FIRST_BUTTON = -168  # the first button's centre, from the top of the panel's fill
CAPTION_SIZE = 34

# Each label in every language the game knows, by the language type's number: Korean, English,
# French, Spanish, German, Chinese (traditional), Chinese (simplified), Russian, Japanese, Arabic,
# Vietnamese.
TEXTS = {
    "Title": ["일시 정지", "PAUSED", "PAUSE", "PAUSA", "PAUSE", "已暫停", "已暂停", "ПАУЗА", "一時停止",
              "إيقاف مؤقت", "TẠM DỪNG"],
    "Resume": ["계속하기", "RESUME", "REPRENDRE", "CONTINUAR", "WEITER", "繼續", "继续", "ПРОДОЛЖИТЬ", "再開",
               "متابعة", "TIẾP TỤC"],
    "Settings": ["설정", "SETTINGS", "PARAMÈTRES", "AJUSTES", "EINSTELLUNGEN", "設定", "设置", "НАСТРОЙКИ",
                 "設定", "الإعدادات", "CÀI ĐẶT"],
    "Restart": ["다시 시작", "RESTART STAGE", "RECOMMENCER", "REINICIAR NIVEL", "NEU STARTEN", "重新開始關卡",
                "重新开始关卡", "ЗАНОВО", "やり直す", "إعادة المرحلة", "CHƠI LẠI"],
    "Quit": ["나가기", "QUIT STAGE", "QUITTER LE NIVEAU", "SALIR DEL NIVEL", "LEVEL VERLASSEN", "離開關卡",
             "离开关卡", "ВЫЙТИ", "ステージを出る", "مغادرة المرحلة", "THOÁT MÀN"],
}
BUTTONS = ["Resume", "Settings", "Restart", "Quit"]


def translated(name, n):
    """Adds the translations of `name`'s texts to the label node `n`."""
    n["components"].append({"type": "InitLoadingLocalize",
                            "text": [{"type": i, "text": t} for i, t in enumerate(TEXTS[name])]})
    return n


def menu_button(name, index):
    b = ui.button(name, TEXTS[name][1], rect((0.5, 1), (0.5, 1), (0, FIRST_BUTTON - PITCH * index), BUTTON),
                  color=ui.ACTION if index == 0 else ui.SECONDARY, size=CAPTION_SIZE, default=index == 0)
    translated(name, b["children"][0])
    return b


def pause_menu():
    height = -FIRST_BUTTON + PITCH * (len(BUTTONS) - 1) + BUTTON[1] / 2 + ui.PADDING + 2 * ui.RIM
    title = translated("Title", ui.label("Title", TEXTS["Title"][1],
                                         rect((0, 1), (1, 1), (0, -70), (-2 * ui.PADDING, 72)), ui.HEADING))
    panel = ui.panel("Panel", ui.centred((PANEL_WIDTH, height)), accent=ui.ACCENT,
                     children=[title, *[menu_button(name, i) for i, name in enumerate(BUTTONS)]])
    behaviour = {"type": "PauseMenu", "panel": "Scrim/Panel", "buttonPitch": PITCH,
                 **{f"{name[0].lower()}{name[1:]}Button": f"Scrim/Panel/Fill/{name}" for name in BUTTONS},
                 "labels": ["Scrim/Panel/Fill/Title"] + [f"Scrim/Panel/Fill/{name}/Label" for name in BUTTONS]}
    canvas = {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
              "sortOrder": SORT_ORDER}
    return node("PauseMenu", canvas, behaviour, children=[ui.scrim("Scrim", children=[panel])])


def main():
    content_json.write(RESOURCES / "Prefabs/UI/Pause.json", pause_menu())


if __name__ == "__main__":
    main()
