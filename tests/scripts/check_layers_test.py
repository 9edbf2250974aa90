#!/usr/bin/env python3
"""scripts/check-layers on small planted trees: a clean tree passes, every kind of include against the
layer order fails and is named by its file and line, and the repository itself passes."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCRIPT = os.path.join(ROOT, "scripts", "check-layers")

# A tree whose every include keeps the order: the lowest layers first.
CLEAN = {
    "engine/core/include/engine/core/Log.h": "#pragma once\n#include <string>\n",
    "engine/scene/src/Node.cpp": '#include "engine/scene/Node.h"\n#include "engine/core/Log.h"\n',
    "engine/actions/src/MoveBy.cpp": '#include "engine/scene/Node.h"\n',
    "engine/platform/src/Store.cpp": '#include <engine/runtime/Director.h>\n#include <sqlite3.h>\n',
    "game/content/DataModel.cpp": '#include "game/common/GC.h"\n#include "engine/platform/FileSystem.h"\n',
    "game/shell/AppShell.cpp": '#include "game/frontend/HomeScene.h"\n#include "game/context/GameContext.h"\n',
    "app/main.cpp": '#include "app/DesktopRunner.h"\n#include "game/shell/AppShell.h"\n',
    "app/web/main.cpp": '#include "app/web/WebRunner.h"\n#include <emscripten.h>\n',
}


def check(tree):
    with tempfile.TemporaryDirectory() as root:
        for name, text in tree.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as file:
                file.write(text)
        return subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)


class CheckLayers(unittest.TestCase):
    def test_a_tree_that_keeps_the_order_passes(self):
        result = check(CLEAN)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_each_planted_back_include_fails_naming_its_file_and_line(self):
        planted = [
            ("game/widgets/PausePad.cpp", '#include <vector>\n#include "game/board/BoardLayer.h"\n', 2,
             "game/widgets may not include game/board"),
            ("game/common/GC.cpp", '#include <game/shell/AppShell.h>\n', 1, "game/common may not include game/shell"),
            ("engine/core/src/Log.cpp", '#include "engine/runtime/Director.h"\n', 1,
             "engine/core may not include engine/runtime"),
            ("engine/scene/src/Node.cpp", '#include "engine/actions/MoveBy.h"\n', 1,
             "engine/scene may not include engine/actions"),
            ("engine/platform/src/Store.cpp", '#  include "game/common/StoredKeys.h"\n', 1,
             "engine/platform may not include game/common"),
            ("game/play/GameScene.cpp", '#include "app/TreeDump.h"\n', 1, "game/play may not include app"),
        ]
        for name, text, line, reason in planted:
            with self.subTest(name=name):
                result = check({**CLEAN, name: text})
                self.assertEqual(result.returncode, 1, result.stdout)
                problems = [row for row in result.stdout.splitlines() if not row.startswith("layers:")]
                self.assertEqual(len(problems), 1, result.stdout)
                self.assertTrue(problems[0].startswith(f"{name}:{line}: "), problems[0])
                self.assertIn(reason, problems[0])

    def test_a_folder_without_a_place_in_the_order_fails(self):
        result = check({**CLEAN, "game/extras/Thing.cpp": '#include "game/common/GC.h"\n'})
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertIn("game/extras: a folder the layer order does not name", result.stdout)

    def test_comments_and_other_trees_are_left_alone(self):
        tree = {
            **CLEAN,
            "game/common/Notes.h": '// #include "game/shell/AppShell.h" would break the order\n',
            "tests/game/Fixture.h": '#include "game/shell/AppShell.h"\n#include "support/EngineHarness.h"\n',
        }
        result = check(tree)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_the_repository_keeps_its_order(self):
        result = subprocess.run([sys.executable, SCRIPT, ROOT], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    unittest.main()
