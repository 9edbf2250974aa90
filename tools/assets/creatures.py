"""One drawing per kind of creature; a picture is a kind drawn in a colour family and a pattern."""

import creatures_fish as fish
import creatures_sea as sea
import creatures_things as things
from painter import Painter

KINDS = {
    "barracuda": fish.barracuda, "bullhead": fish.bullhead, "circlefish": fish.circlefish,
    "compass": things.compass, "conch": sea.conch, "corkhoop": things.corkhoop,
    "crab": sea.crab, "divingsuit": things.divingsuit, "dolphin": fish.dolphin,
    "driftbottle": things.driftbottle, "fishbone": fish.fishbone,
    "flashlight": things.flashlight, "flipper": things.flipper, "glove": things.glove,
    "goggles": things.goggles, "hermitcrab": sea.hermitcrab, "hydrophyte": sea.hydrophyte,
    "jellyfish": sea.jellyfish, "lobster": sea.lobster, "mantaray": sea.mantaray,
    "octopus": sea.octopus, "oxygentank": things.oxygentank, "pipefish": fish.pipefish,
    "salmon": fish.salmon, "saury": fish.saury, "seaeel": fish.seaeel,
    "seahorse": sea.seahorse, "seaturtle": sea.seaturtle, "shark": fish.shark,
    "shorts": things.shorts, "starfish": sea.starfish, "trepang": sea.trepang,
    "waterplants": sea.waterplants, "whale": fish.whale, "worm": sea.worm,
    "alarmclock": things.alarm_clock,
}


def creature_svg(kind, colour, pattern):
    painter = Painter(colour, pattern)
    KINDS[kind](painter)
    return painter.text()
