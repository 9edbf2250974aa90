#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "JsonValue.h"

// Each test runs the real binary headless and seeded, with its own fresh data folder.
class BinaryTest : public ::testing::Test {
public:
    static std::vector<std::string> linesOf(const std::string& text)
    {
        std::vector<std::string> lines;
        std::string line;
        std::istringstream stream(text);
        while (std::getline(stream, line)) {
            lines.push_back(line);
        }
        return lines;
    }

    // Standard output also carries the game's own printed lines; dumps are the JSON ones.
    static std::vector<JsonValue> dumpsIn(const std::string& out)
    {
        std::vector<JsonValue> dumps;
        for (const std::string& line : linesOf(out)) {
            if (!line.empty() && line.front() == '{') {
                std::optional<JsonValue> dump = JsonValue::parse(line);
                EXPECT_TRUE(dump) << "not JSON: " << line;
                if (dump) {
                    dumps.push_back(*dump);
                }
            }
        }
        return dumps;
    }

    // The next dump on a running game's standard output, skipping the game's own lines.
    static std::optional<JsonValue> nextDump(GameProcess& game)
    {
        while (std::optional<std::string> line = game.readLine()) {
            if (!line->empty() && line->front() == '{') {
                return JsonValue::parse(*line);
            }
        }
        return std::nullopt;
    }

    static void collect(const JsonValue& node, const std::function<bool(const JsonValue&)>& wanted,
                        std::vector<const JsonValue*>& found)
    {
        if (wanted(node)) {
            found.push_back(&node);
        }
        for (const JsonValue& child : node["children"].array()) {
            collect(child, wanted, found);
        }
    }

    // Every node that satisfies `wanted`, in tree order, under a dump's scene or under a node.
    static std::vector<const JsonValue*> findNodes(const JsonValue& dumpOrNode,
                                                   const std::function<bool(const JsonValue&)>& wanted)
    {
        std::vector<const JsonValue*> found;
        const JsonValue& root = dumpOrNode.has("scene") ? dumpOrNode["scene"] : dumpOrNode;
        if (root.isObject()) {
            collect(root, wanted, found);
        }
        return found;
    }

    static std::string readFile(const std::string& name)
    {
        std::ifstream file(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

protected:
    void SetUp() override
    {
        char folder[] = "/tmp/tidepool-app-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir_ = folder;
    }

    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::vector<std::string> headless(const std::vector<std::string>& extra = {}) const
    {
        std::vector<std::string> arguments = {"--headless", "--seed", "7", "--data-dir", path("data")};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    }

    // The script arrives on standard input.
    GameProcess::Result runScript(const std::string& script, const std::vector<std::string>& extra = {}) const
    {
        std::vector<std::string> arguments = headless(extra);
        arguments.insert(arguments.end(), {"--script", "-"});
        return GameProcess::run(arguments, script);
    }

    std::filesystem::path dir_;
};
