#!/usr/bin/env python3
"""Lays the sprites out as six 1280x720 screens (home, chapter selection, settings, a level in
play with its HUD, level complete, game over) so the kit can be judged together, and so the nine-slice
borders of UI/slices.json are exercised at sizes other than the sprites' own.

    mockup.py RASTER_TOOL WORK_DIR OUT.png

RASTER_TOOL is the svg_raster helper built by make_sheet.sh; ImageMagick does the composing.
The texts stand where the game's labels would, in the fonts and sizes of docs/style.md.
"""
import json
import os
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SPRITES = os.path.join(ROOT, "assets", "Sprites")
CONVERT = "/usr/bin/convert"
BOLD = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"
INK = "#2A2350"


class Kit:
    def __init__(self, raster, work):
        self.raster, self.work = raster, work
        self.cache = {}
        with open(os.path.join(SPRITES, "UI", "slices.json")) as f:
            self.slices = json.load(f)
        self.count = 0

    def png(self, rel, w=None, h=None):
        """The sprite as a PNG, at its native size or scaled to fit w x h."""
        key = (rel, w, h)
        if key in self.cache:
            return self.cache[key]
        out_dir = os.path.join(self.work, f"r{len(self.cache)}")
        os.makedirs(out_dir, exist_ok=True)
        side = max(w or 0, h or 0) or 4096
        subprocess.run([self.raster, out_dir, str(side), os.path.join(SPRITES, rel + ".svg")],
                       check=True, stdout=subprocess.DEVNULL)
        path = os.path.join(out_dir, "0.png")
        self.cache[key] = path
        return path

    def sliced(self, rel, w, h):
        """Nine-slice the sprite to w x h with its borders from slices.json."""
        src = self.png(rel)
        l, t, r, b = self.slices[rel]
        sw, sh = map(int, subprocess.run(["/usr/bin/identify", "-format", "%w %h", src], check=True,
                                         capture_output=True, text=True).stdout.split())
        if t == 0 and b == 0:   # horizontal only: keep the native height
            t, b, h = sh // 2, sh - sh // 2, sh
        cols = [(0, l, 0, l), (l, sw - l - r, l, w - l - r), (sw - r, r, w - r, r)]
        rows = [(0, t, 0, t), (t, sh - t - b, t, h - t - b), (sh - b, b, h - b, b)]
        cmd = [CONVERT, "-size", f"{w}x{h}", "xc:none"]
        for sx, sw_, dx, dw in cols:
            for sy, sh_, dy, dh in rows:
                if min(sw_, sh_, dw, dh) <= 0:
                    continue
                cmd += ["(", src, "-crop", f"{sw_}x{sh_}+{sx}+{sy}", "+repage", "-resize", f"{dw}x{dh}!", ")",
                        "-geometry", f"+{dx}+{dy}", "-composite"]
        self.count += 1
        out = os.path.join(self.work, f"slice{self.count}.png")
        subprocess.run(cmd + [out], check=True)
        return out


class Screen:
    def __init__(self, kit, background):
        self.kit = kit
        self.cmd = [CONVERT, kit.png(background, 1280, 720), "-resize", "1280x720^", "-gravity", "center",
                    "-extent", "1280x720", "-gravity", "northwest"]

    def put(self, png, x, y, rotate=0, opacity=None):
        part = ["(", png, "-background", "none"]
        if rotate:
            part += ["-rotate", str(rotate)]
        if opacity is not None:
            part += ["-channel", "A", "-evaluate", "multiply", str(opacity), "+channel"]
        self.cmd += part + [")", "-geometry", f"+{int(x)}+{int(y)}", "-composite"]

    def sprite(self, rel, x, y, w=None, h=None, **kw):
        self.put(self.kit.png(rel, w, h), x, y, **kw)

    def sliced(self, rel, x, y, w, h):
        self.put(self.kit.sliced(rel, w, h), x, y)

    def dim(self, alpha):
        self.cmd += ["(", "-size", "1280x720", f"xc:rgba(20,16,44,{alpha})", ")", "-geometry", "+0+0", "-composite"]

    def text(self, s, x, y, size, color="white", shadow=None, anchor="northwest"):
        for dx, dy, c in ([(shadow[0], shadow[1], INK)] if shadow else []) + [(0, 0, color)]:
            self.cmd += ["-font", BOLD, "-pointsize", str(size), "-fill", c, "-gravity", anchor,
                         "-annotate", f"+{int(x + dx)}+{int(y + dy)}", s, "-gravity", "northwest"]

    def save(self, out):
        subprocess.run(self.cmd + [out], check=True)


def level_screen(kit, out):
    s = Screen(kit, "Game/background_3")
    s.sprite("Game/background_3_layer", 0, 720 - 270, 1280, 360)
    # world at 80 px a metre (a 16 m wide view)
    m = 80
    for i in range(4):
        s.sprite("Game/wall", 80 + i * m, 560, m, m)
        s.sprite("Game/wall", 80 + i * m, 560 + m, m, m)
    for i in range(4):
        s.sprite("Game/spike", 420 + i * m, 560 + m, m, m)
        s.sprite("Game/wall", 420 + i * m, 560 + 2 * m, m, m)
    s.sprite("Game/saw", 700, 120, 160, 160)
    s.sprite("Game/moving_block", 930, 380, 160, 80)
    s.sprite("Game/laser_emitter", 560, 260, 40, 40)
    s.put(_resized(kit, "Game/laser_beam", 240, 20), 598, 270)
    s.sprite("Game/laser_emitter", 838, 260, 40, 40, rotate=180)
    s.sprite("Game/black_hole", 1116, 150, 120, 120)
    s.sprite("Game/checkpoint", 1096, 130, 160, 160)
    # the player, its two flames and the shield
    s.sprite("Game/flame", 270 + 10, 330 + 64, 20, 40, rotate=30)
    s.sprite("Game/flame", 270 + 20, 330 + 64, 20, 40, rotate=30)
    s.sprite("Game/player_body", 270, 310, 72, 72)
    s.sprite("Game/shield", 263, 303, 108, 108)
    s.sprite("Game/ripple", 180, 480, 64, 64, opacity=0.7)
    for x, y, c in ((380, 300, 1), (400, 340, 0.6), (230, 290, 0.8)):
        s.sprite("Game/particle_star", x, y, 24, 24, opacity=c)
    # HUD
    s.sprite("UI/button_round", 32, 28, 96, 96)
    s.sprite("UI/icon_pause", 44, 36, 72, 72)
    s.sliced("UI/hud_chip", 150, 36, 250, 80)
    s.text("LEVEL 12", 174, 48, 34, shadow=(0, 3))
    s.sliced("UI/hud_chip", 1280 - 32 - 230, 36, 230, 80)
    s.sprite("UI/icon_timer", 1280 - 32 - 218, 50, 48, 48)
    s.text("00:12:37", 1280 - 32 - 164, 48, 34, shadow=(0, 3))
    s.sliced("UI/slider_track", 440, 56, 400, 40)
    s.sliced("UI/slider_fill", 440, 56, 170, 40)
    s.sprite("UI/slider_handle", 440 + 170 - 32, 44, 64, 64)
    s.sliced("UI/toast", 400, 600, 480, 96)
    s.text("No video is ready yet", 0, 626, 28, anchor="north")
    s.save(out)


def _resized(kit, rel, w, h):
    out = os.path.join(kit.work, f"resized_{rel.replace('/', '_')}_{w}x{h}.png")
    subprocess.run([CONVERT, kit.png(rel), "-resize", f"{w}x{h}!", out], check=True)
    return out


def complete_screen(kit, out):
    s = Screen(kit, "Game/background_1")
    s.sprite("Game/background_1_layer", 0, 720 - 270, 1280, 360)
    s.dim(0.55)
    px, py, pw, ph = 320, 120, 640, 510
    s.sliced("UI/panel", px, py, pw, ph)
    s.sliced("UI/ribbon", 1280 // 2 - 280, py - 60, 560, 120)
    s.text("LEVEL COMPLETE", 0, py - 44, 48, shadow=(0, 4), anchor="north")
    for i, (cx, cy, size) in enumerate(((640 - 112, 120, 88), (640, 100, 112), (640 + 112, 120, 88))):
        s.sprite("UI/star" if i < 2 else "UI/star_empty", cx - size // 2, py + cy - size // 2, size, size)
    rows = (("UI/icon_timer", "TIME", "00:10:00"), ("UI/icon_trophy", "BEST", "00:09:12"))
    for i, (icon, label, value) in enumerate(rows):
        y = py + 186 + i * 88
        s.sliced("UI/panel_inset", px + 56, y, pw - 112, 70)
        s.put(_tinted(kit, icon, "#6E6696", 48), px + 76, y + 11)
        s.text(label, px + 136, y + 12, 32, color="#6E6696")
        s.text(value, px + 330, y + 12, 32, color=INK)
    s.sprite("UI/badge", px + pw - 96, py + 250, 120, 120, rotate=12)
    s.text("NEW", px + pw - 68, py + 290, 30, shadow=(0, 2))
    by = py + ph - 136
    s.sprite("UI/button_round", px + 60, by - 4, 104, 104)
    s.sprite("UI/icon_home", px + 76, by + 4, 72, 72)
    s.sliced("UI/button_secondary", px + 190, by, 190, 96)
    s.text("AGAIN", px + 190 + 40, by + 18, 36, shadow=(0, 3))
    s.sliced("UI/button_primary", px + 400, by, 200, 96)
    s.text("NEXT", px + 400 + 52, by + 18, 36, shadow=(0, 3))
    colours = ["#FFB42E", "#4D8DFF", "#FF5FA8", "#34D488", "#FFD23F"]
    for i, (x, y, r) in enumerate(((170, 160, 20), (1080, 210, -30), (240, 520, 45), (1030, 560, 10), (120, 330, 70),
                                   (1150, 420, -60), (260, 60, 30), (1000, 80, -15), (90, 600, 5), (1200, 620, 80))):
        s.put(_tinted(kit, "Game/confetti", colours[i % 5], 32), x, y, rotate=r)
    s.save(out)


def home_screen(kit, out):
    s = Screen(kit, "Game/background_2")
    s.sprite("Game/background_2_layer", 0, 720 - 270, 1280, 360)
    s.sprite("UI/logo", 640 - 332, 90, 664, 664)
    s.sprite("Game/flame", 640 + 250, 300 + 70, 24, 48, rotate=35)
    s.sprite("Game/flame", 640 + 262, 300 + 72, 24, 48, rotate=35)
    s.sprite("Game/player_body", 640 + 250, 290, 110, 110, rotate=-12)
    s.sliced("UI/button_primary", 640 - 170, 430, 340, 112)
    s.sprite("UI/icon_play", 640 - 130, 446, 64, 64)
    s.text("PLAY", 640 - 50, 452, 48, shadow=(0, 3))
    s.sprite("UI/button_round", 1280 - 48 - 112, 720 - 48 - 112, 112, 112)
    s.sprite("UI/icon_settings", 1280 - 48 - 112 + 20, 720 - 48 - 112 + 14, 72, 72)
    s.save(out)


def chapter_screen(kit, out, open_level=12):
    s = Screen(kit, "Game/background_2")
    s.dim(0.35)
    s.sliced("UI/ribbon", 640 - 240, 26, 480, 120)
    s.text("CHAPTERS", 0, 42, 48, shadow=(0, 4), anchor="north")
    s.sprite("UI/button_round", 48, 32, 104, 104)
    s.sprite("UI/icon_home", 64, 40, 72, 72)
    cw, ch, gap = 320, 224, 36
    x0 = 640 - (3 * cw + 2 * gap) // 2
    begins, ends = (1, 11, 23, 33), (10, 22, 32, 50)
    for i in range(4):
        x, y = x0 + (i % 3) * (cw + gap), 170 + (i // 3) * (ch + gap)
        s.sprite(f"UI/chapter_card_{i + 1}", x, y, cw, ch)
        if open_level < begins[i]:
            # a locked chapter: its art darkened, the lock on top (the plate keeps its text)
            s.cmd += ["(", "-size", f"{cw - 12}x{int(ch * 0.71) - 6}", "xc:rgba(10,8,30,0.5)", ")",
                      "-geometry", f"+{x + 6}+{y + 6}", "-composite"]
            s.sprite("UI/lock", x + cw // 2 - 40, y + 40, 80, 80)
        s.text(f"{begins[i]}-{ends[i]}", x + cw // 2 - 640, y + ch - 54, 32, color=INK, anchor="north")
    s.sprite("UI/arrow_left", 40, 330, 80, 94)
    s.sprite("UI/arrow_right", 1280 - 40 - 80, 330, 80, 94)
    s.save(out)


def settings_screen(kit, out):
    s = Screen(kit, "Game/background_1")
    s.dim(0.6)
    px, py, pw, ph = 280, 120, 720, 500
    s.sliced("UI/panel", px, py, pw, ph)
    s.sliced("UI/ribbon", 640 - 240, py - 60, 480, 120)
    s.text("SETTINGS", 0, py - 44, 48, shadow=(0, 4), anchor="north")
    s.sprite("UI/button_round_danger", px + pw - 76, py - 36, 96, 96)
    s.sprite("UI/icon_close", px + pw - 64, py - 30, 72, 72)
    rows = (("UI/icon_sound_on", "SOUND", True), ("UI/icon_music_on", "MUSIC", True), ("UI/icon_vibration_off", "VIBRATION", False))
    for i, (icon, label, on) in enumerate(rows):
        y = py + 90 + i * 92
        s.sliced("UI/panel_inset", px + 48, y, pw - 96, 76)
        s.put(_tinted(kit, icon, "#6E6696", 52), px + 68, y + 12)
        s.text(label, px + 136, y + 14, 34, color=INK)
        s.sprite("UI/toggle_on" if on else "UI/toggle_off", px + pw - 248, y + 6, 128, 64)
        s.sprite("UI/toggle_knob", px + pw - 248 + 32 + (25 if on else -25), y + 6, 64, 64)
        s.text("ON" if on else "OFF", px + pw - 106, y + 20, 28, color="#FFFFFF" if on else "#808080",
               shadow=(0, 2) if on else None)
    y = py + 90 + 3 * 92
    s.put(_tinted(kit, "UI/icon_language", "#6E6696", 52), px + 68, y + 12)
    s.sliced("UI/dropdown", px + 136, y, 260, 80)
    s.text("English", px + 160, y + 14, 32, color=INK)
    s.sliced("UI/button_secondary", px + pw - 300, y - 4, 252, 88)
    s.sprite("UI/icon_privacy", px + pw - 284, y + 8, 52, 52)
    s.text("PRIVACY", px + pw - 226, y + 12, 32, shadow=(0, 3))
    s.save(out)


def game_over_screen(kit, out):
    s = Screen(kit, "Game/background_4")
    s.sprite("Game/background_4_layer", 0, 720 - 270, 1280, 360)
    s.dim(0.6)
    px, py, pw, ph = 340, 140, 600, 490
    s.sliced("UI/panel", px, py, pw, ph)
    s.sliced("UI/ribbon", 640 - 240, py - 60, 480, 120)
    s.text("GAME OVER", 0, py - 44, 48, shadow=(0, 4), anchor="north")
    s.sprite("Game/player_body", 640 - 64, py + 80, 128, 128, rotate=160)
    s.sprite("Game/particle_star", 640 + 40, py + 70, 40, 40)
    s.sprite("Game/particle_star", 640 - 80, py + 100, 28, 28)
    s.sliced("UI/button_success", px + 60, py + 250, pw - 120, 104)
    s.sprite("UI/icon_video", px + 90, py + 266, 64, 64)
    s.text("WATCH", px + 170, py + 270, 36, shadow=(0, 3))
    s.sprite("UI/icon_shield", px + 330, py + 266, 64, 64)
    s.text("+3", px + 400, py + 270, 36, shadow=(0, 3))
    s.sliced("UI/button_primary", px + 180, py + 364, 240, 96)
    s.sprite("UI/icon_retry", px + 206, py + 378, 56, 56)
    s.text("RETRY", px + 268, py + 380, 36, shadow=(0, 3))
    s.save(out)


def _tinted(kit, rel, colour, size):
    out = os.path.join(kit.work, f"tint_{rel.replace('/', '_')}_{colour[1:]}_{size}.png")
    subprocess.run([CONVERT, kit.png(rel, size, size), "-fill", colour, "-colorize", "100", out], check=True)
    return out


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    raster, work, out = sys.argv[1:]
    os.makedirs(work, exist_ok=True)
    kit = Kit(raster, work)
    screens = (("home", home_screen), ("chapters", chapter_screen), ("settings", settings_screen),
               ("level", level_screen), ("complete", complete_screen), ("gameover", game_over_screen))
    files = []
    for name, draw in screens:
        files.append(os.path.join(work, f"screen_{name}.png"))
        draw(kit, files[-1])
    rows = []
    for i in range(0, len(files), 3):
        rows += ["(", *files[i:i + 3], "-splice", "16x0", "+append", "-chop", "16x0", ")"]
    subprocess.run([CONVERT, "-background", "#15132A", *rows, "-splice", "0x16", "-append", "-chop", "0x16", out],
                   check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
