"""Every picture under res/: its file name and how it is drawn."""

import catalogue
import screens_backgrounds as bg
import screens_home as home
import screens_widgets as widgets
from creatures import creature_svg

JPEG_QUALITY = 70


def creature_pictures():
    """(name, svg): the catalogue's creatures and the bonus clock, drawn in their families."""
    entries = catalogue.creatures() + [catalogue.BONUS_CLOCK]
    return [(c.name, creature_svg(c.kind, c.colour, c.pattern)) for c in entries]


def screen_pictures(art):
    """(name, svg, jpeg quality or None). art(name) is the path of an already drawn creature."""
    png = [
        ("home_best.png", home.best_pad()),
        ("home_logo.png", home.logo()),
        ("home_sound_on.png", home.sound_switch(True)),
        ("home_sound_off.png", home.sound_switch(False)),
        ("game_bt_menu.png", widgets.pause_button(100, "#8fd8ff", "#2a7fc0")),
        ("game_bt_paused.png", widgets.pause_button(88, "#ffe27a", "#f0a020")),
        ("game_line.png", widgets.line_dash()),
        ("game_seat_empty.png", widgets.empty_seat()),
        ("game_seat_mark.png", widgets.empty_seat_mark()),
        ("game_seat_rim.png", widgets.empty_seat_rim()),
        ("game_plus5.png", widgets.sign_text("+5", "#ffd53a", 72)),
        ("game_scorepad.png", widgets.score_pad()),
        ("game_text_add.png", widgets.sign_text("+", "#7be08f")),
        ("game_text_sub.png", widgets.sign_text("-", "#ff6f5b")),
        ("red.png", widgets.red_flash()),
        ("win_bg.png", widgets.result_pad(art)),
        ("win_new.png", widgets.new_record_mark()),
        ("win_next_normal.png", widgets.next_button(False)),
        ("win_next_press.png", widgets.next_button(True)),
        ("winner_bg.png", widgets.winner_pad()),
        ("winner_next.png", widgets.winner_button()),
        ("paused_bg.png", widgets.pause_pad()),
        ("paused_bt_go.png", widgets.go_button()),
        ("paused_bt_home.png", widgets.home_button()),
        ("tpoint.png", widgets.decimal_point()),
    ]
    png += [(f"game_start{n}.png", widgets.countdown(n)) for n in (1, 2, 3)]
    png += [(f"t{d}.png", widgets.t_digit(d)) for d in range(10)]
    png += [(f"b{d}.png", widgets.b_digit(d)) for d in range(10)]
    for mode in (1, 2, 3, 4):
        png.append((f"home-{mode}ball.png", home.mode_bubble(mode, art)))
        png.append((f"home-{mode}player.png", home.mode_label(mode)))
    jpeg = [
        ("logobg.jpg", bg.splash(art)),
        ("home_bg.jpg", bg.home_background()),
        ("game_bg1.jpg", bg.single_background()),
        ("game_bg2.jpg", bg.shared_background()),
    ]
    return [(n, s, None) for n, s in png] + [(n, s, JPEG_QUALITY) for n, s in jpeg]
