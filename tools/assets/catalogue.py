"""The creature catalogue and the game's file names: the single source of fish.xml and the pictures.

Every creature picture is CREATURE_SIZE x CREATURE_SIZE pixels and its drawing stays inside the
picture's inscribed circle, so a creature drawn at scale s and any turn covers at most a circle
of diameter s * CREATURE_SIZE. The layout generator and the checks rely on this.
"""

from collections import namedtuple

CREATURE_SIZE = 200

Creature = namedtuple("Creature", "name kind colour pattern")

COLOURS = ("red", "blue", "purple", "green", "pink", "yellow", "olive-green", "orange")
PATTERNS = ("solid", "dot", "dash", "stripe", "ripple", "line")

# kind (as drawn), file stem, then one (colour, pattern) per numbered variant. A kind with one
# variant has an unnumbered file name.
TABLE = (
    ("barracuda", "barracuda", ("blue stripe", "olive-green line", "yellow dash", "purple dot",
                                "red solid", "green ripple", "orange stripe", "pink line")),
    ("bullhead", "bullhead", ("olive-green dot", "orange solid", "purple ripple")),
    ("circlefish", "circlefish", ("yellow stripe", "blue dot", "pink solid", "red ripple",
                                  "green dash", "orange line", "purple stripe",
                                  "olive-green solid")),
    ("compass", "compass", ("red solid",)),
    ("conch", "conch", ("pink ripple", "orange dot", "yellow line", "purple solid", "red dash",
                        "blue stripe", "green dot", "olive-green ripple", "pink dot",
                        "yellow solid", "orange dash", "red line", "blue ripple", "purple dot",
                        "green solid", "yellow stripe")),
    ("corkhoop", "corkhoop", ("red stripe",)),
    ("crab", "crab", ("red dot", "orange solid")),
    ("divingsuit", "divingsuit", ("yellow solid", "blue line")),
    ("dolphin", "dophin", ("blue solid",)),
    ("driftbottle", "driftbottle", ("green solid", "blue dot", "olive-green dash", "purple line",
                                    "yellow ripple")),
    ("fishbone", "fishbone", ("blue solid", "pink dot")),
    ("flashlight", "flashlight", ("yellow stripe",)),
    ("flipper", "flipper", ("purple ripple",)),
    ("glove", "glove", ("orange dot",)),
    ("goggles", "goggles", ("pink solid", "green stripe")),
    ("hermitcrab", "hermitcrab", ("orange ripple", "pink line")),
    ("hydrophyte", "hydrophyte", ("green line", "olive-green dot", "yellow dash")),
    ("jellyfish", "jellyfish", ("pink dot", "purple solid", "blue dash")),
    ("lobster", "lobster", ("red stripe", "blue dot")),
    ("mantaray", "mantaray", ("blue ripple", "purple dash", "olive-green dot")),
    ("octopus", "octopus", ("purple dot", "red ripple")),
    ("oxygentank", "oxygentank", ("yellow dash",)),
    ("pipefish", "pipefish", ("yellow dot", "orange stripe", "green line", "pink dash",
                              "red solid", "blue ripple", "olive-green stripe", "purple line")),
    ("salmon", "salmon", ("orange dot", "pink stripe", "red line", "yellow ripple", "blue solid",
                          "green dash", "olive-green solid", "purple dot")),
    ("saury", "saury", ("blue line", "olive-green stripe", "yellow solid", "red dot")),
    ("seaeel", "seaeel", ("green stripe", "orange ripple", "pink line", "yellow dot")),
    ("seahorse", "seahorse", ("orange solid", "yellow line")),
    ("seaturtle", "seaturtle", ("green dot",)),
    ("shark", "shark", ("blue stripe",)),
    ("shorts", "shorts", ("red dash", "blue solid", "pink stripe", "green dot")),
    ("starfish", "starfish", ("red solid", "orange dot", "yellow ripple", "pink dash",
                              "purple stripe", "blue line", "green solid", "olive-green ripple",
                              "red dot")),
    ("trepang", "trepang", ("olive-green solid", "purple dash", "orange line")),
    ("waterplants", "waterplants", ("green solid", "olive-green stripe", "red dash")),
    ("whale", "whale", ("blue dot", "purple solid")),
    ("worm", "worm", ("pink stripe", "red line", "orange dash", "yellow solid", "green ripple")),
)

BONUS_CLOCK = Creature("game_time.png", "alarmclock", "orange", "solid")


def creatures():
    """The catalogue in file order: one Creature per picture."""
    result = []
    for kind, stem, variants in TABLE:
        for number, variant in enumerate(variants, start=1):
            colour, pattern = variant.split()
            suffix = "" if len(variants) == 1 else str(number)
            result.append(Creature(f"{stem}{suffix}.png", kind, colour, pattern))
    return result


# The game's fixed table of picture and sound names, in its order (positions matter to the game).
RESOURCE_NAMES = (
    ["logobg.jpg",
     "home_bg.jpg", "home_best.png", "home_logo.png", "home_sound_off.png", "home_sound_on.png",
     "home-1ball.png", "home-1player.png", "home-2ball.png", "home-2player.png",
     "home-3ball.png", "home-3player.png", "home-4ball.png", "home-4player.png",
     "game_bg1.jpg", "game_bg2.jpg", "game_bt_menu.png", "game_bt_paused.png", "game_line.png",
     "game_plus5.png", "game_scorepad.png", "game_start1.png", "game_start2.png",
     "game_start3.png", "game_text_add.png", "game_text_sub.png", "red.png",
     "win_bg.png", "win_new.png", "win_next_normal.png", "win_next_press.png",
     "winner_bg.png", "winner_next.png",
     "paused_bg.png", "paused_bt_go.png", "paused_bt_home.png",
     "home.wav", "game.mp3",
     "homebtn.wav", "addtime.wav", "correct.wav", "error.wav", "pause.wav", "start321.wav",
     "win.wav"]
    + [c.name for c in creatures()]
    + ["game_time.png"])

DIGITS = [f"t{d}.png" for d in range(10)] + [f"b{d}.png" for d in range(10)] + ["tpoint.png"]
PARTICLE_FILES = ["ture_pao.plist", "home_pao.plist", "winner_pao.plist"]
PARTICLE_TEXTURES = ["pao_star.png", "pao_bubble.png", "pao_confetti.png"]
CONTENT_FILES = ["fish.xml", "stage.xml"]
# Pictures the game draws beside its fixed table: the three-player game's empty seat.
EXTRA_PICTURES = ["game_seat_empty.png", "game_seat_mark.png", "game_seat_rim.png"]


def folder_of(name):
    """The res/ sub-folder a file ships in; the game finds it by bare name on its search paths."""
    if name in CONTENT_FILES or name in PARTICLE_FILES or name in PARTICLE_TEXTURES:
        return ""
    if name.endswith((".wav", ".mp3")):
        return "sound"
    if name.startswith(("home", "logobg")):
        return "home"
    if name.startswith("paused_"):
        return "pause"
    if name.startswith("win"):
        return "win"
    if name in DIGITS:
        return "number"
    if name.startswith("game_") or name == "red.png":
        return "game"
    return "fishes"


def all_files():
    """Every file under res/, as (folder, name)."""
    names = (RESOURCE_NAMES + DIGITS + PARTICLE_FILES + PARTICLE_TEXTURES + CONTENT_FILES
             + EXTRA_PICTURES)
    return [(folder_of(n), n) for n in names]
