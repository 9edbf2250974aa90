/*
 * Checks how the content model reads the creature catalogue and the board layouts, and how it
 * draws names and points from them. Most tests write fish.xml and stage.xml into a temporary
 * folder, let the game context build its model from them, and compare the lists, counters and log
 * lines. The model is kept after its first use, so a test that changes the files must forget it or
 * change the window size before the new text counts. Random draws are checked by content, by
 * frequency over many rounds, and by replaying the seeded random source. The last test reads the
 * shipped content instead and checks that it can fill the boards of every mode.
 */
#include "game/content/DataModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "game/context/GameContext.h"

namespace {

using NameKind = DataModel::NameKind;
namespace fs = std::filesystem;

// With the six patterns below this gives 48 grid creatures: 6 names in each colour list, 8 in each
// pattern list and 48 in the full one.
const char* const kColours[] = {"red", "blue", "purple", "green", "pink", "yellow", "olive-green", "orange"};
const char* const kPatterns[] = {"solid", "dot", "dash", "stripe", "ripple", "line"};

// A window of a chosen design size, so layouts can be read for short and tall screens.
class FixedSizeView : public engine::GLView {
public:
    explicit FixedSizeView(engine::Size size) : size_(size) {}
    // Ignores the request, so the size given at construction stays the one the model is judged
    // against.
    void setDesignResolutionSize(float, float, ResolutionPolicy) override {}
    engine::Size getDesignResolutionSize() const override { return size_; }
    engine::Size getVisibleSize() const override { return size_; }
    engine::Size getFrameSize() const override { return size_; }
    void setLetterboxColor(const engine::Color3B&) override {}
    void pollEvents() override {}
    void present(const engine::DrawList&) override {}
    bool windowShouldClose() const override { return false; }
    void end() override {}

private:
    engine::Size size_;
};

// The text goes in unescaped and untrimmed, which lets tests pass words with spaces or odd
// capitals.
std::string creature(const std::string& name, const std::string& colour, const std::string& pattern)
{
    return "<fish name=\"" + name + "\" color=\"" + colour + "\" shape=\"" + pattern + "\"/>";
}

// One creature for every colour and pattern pair, named after both, so every list differs from the others.
std::string gridCatalogue()
{
    std::string xml = "<fishes>";
    for (const char* colour : kColours) {
        for (const char* pattern : kPatterns) {
            xml += creature(std::string(colour) + "-" + pattern + ".png", colour, pattern);
        }
    }
    return xml + "</fishes>";
}

// Point i lies at (xBase + i, 100 + i), so an x value tells both the layout and the point: with
// xBase 100, x 103 is the fourth point.
std::string layout(const std::string& name, int points, int xBase = 0)
{
    std::string xml = "<stage name=\"" + name + "\">";
    for (int i = 0; i < points; ++i) {
        xml += "<p x=\"" + std::to_string(xBase + i) + "\" y=\"" + std::to_string(100 + i) + "\"/>";
    }
    return xml + "</stage>";
}

std::vector<float> xsOf(const PointSet& points)
{
    std::vector<float> xs;
    for (const auto& point : points) {
        xs.push_back(point->getX());
    }
    return xs;
}

// Takes a copy, so the model's own list keeps its order. Duplicates stay, so two sorted lists
// match only if each name occurs equally often in both.
NameList sorted(NameList names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// Gives each test its own content folder, a fixed random seed and a record of the log. Tests write
// files first and then ask for the model.
class DataModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so differently named tests running side by side do
        // not share files.
        root_ = fs::temp_directory_path() /
                ("tidepool-content-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, since an old fish.xml would be read as
        // this test's content.
        fs::remove_all(root_);
        fs::create_directories(root_);
        context_.files().setResourceRoot(root_.string());
        // Keeps each logged line whole, so tests can count exact messages and see that nothing
        // else was logged.
        engine::Log::setSink([this](const std::string& line) { logLines_.push_back(line); });
        context_.random().seed(7);
        forgetModel();
    }

    void TearDown() override
    {
        // The model goes before the context is reset, because it was built from that context.
        forgetModel();
        context_.reset();
        fs::remove_all(root_);
    }

    void writeFile(const std::string& name, const std::string& text)
    {
        // Binary mode keeps the bytes as given on every platform. The temporary stream closes at
        // the end of the statement, so the file is complete before the model reads it.
        std::ofstream(root_ / name, std::ios::binary) << text;
    }

    // The new text is read only if no model is held. A second load in one test needs forgetModel()
    // or a new design size first.
    DataModel& load(const std::string& fish, const std::string& stage)
    {
        writeFile("fish.xml", fish);
        writeFile("stage.xml", stage);
        return *currentModel();
    }

    // The empty catalogue makes the load log "line:0", which the layout tests count on.
    DataModel& loadStages(const std::string& stages) { return load("<fishes/>", "<stages>" + stages + "</stages>"); }

    void useWindowHeight(float height)
    {
        context_.director().setOpenGLView(
            engine::RefPtr<engine::GLView>(new FixedSizeView({800.0f, height})));
    }

    // The game context's model: read at the first use and again after forgetModel() or a change of
    // the design size.
    DataModel* currentModel() { return &game_.content(); }
    void forgetModel() { game_.forgetContent(); }

    int countLog(const std::string& line) const
    {
        // Compares whole lines, so a message with one different number is not counted.
        return static_cast<int>(std::count(logLines_.begin(), logLines_.end(), line));
    }

    // Layouts are judged against the window: the game's design size when no view is set.
    engine::EngineContext context_{engine::Size(800.0f, 1280.0f)};
    // Declared after context_, which it is built on: members are constructed in this order and
    // destroyed in reverse.
    GameContext game_{context_};
    fs::path root_;
    std::vector<std::string> logLines_;
};

TEST_F(DataModelTest, SortsNamesByExactColourAndPatternWords)
{
    // Each creature tests one rule. "Red" is not "red", so b.png is listed only under Solid and
    // All; " pink" and "dot " keep their spaces, so e.png is only in All. The second a.png is kept
    // as a duplicate. f.png shows that neither the element's name nor the attribute order matters,
    // g.png is nested too deep to be read, and h.png lacks a shape and is left out even of Red.
    const std::string fish = "<fishes>" + creature("a.png", "red", "solid") + creature("b.png", "Red", "solid") +
                             creature("c.png", "blue", "zigzag") + creature("d.png", "olive-green", "line") +
                             creature("e.png", " pink", "dot ") + creature("a.png", "red", "solid") +
                             "<any name=\"f.png\" shape=\"dash\" color=\"orange\"><deeper name=\"g.png\" "
                             "color=\"red\" shape=\"dot\"/></any>" +
                             "<fish name=\"h.png\" color=\"red\"/>" + "</fishes>";
    const DataModel& model = load(fish, "<stages/>");

    const std::map<NameKind, NameList> expected = {
        {NameKind::Red, {"a.png", "a.png"}},
        {NameKind::Blue, {"c.png"}},
        {NameKind::OliveGreen, {"d.png"}},
        {NameKind::Orange, {"f.png"}},
        {NameKind::Solid, {"a.png", "b.png", "a.png"}},
        {NameKind::Dash, {"f.png"}},
        {NameKind::Line, {"d.png"}},
        {NameKind::All, {"a.png", "b.png", "c.png", "d.png", "e.png", "a.png", "f.png"}},
    };
    for (int kind = 0; kind < DataModel::kNameKindCount; ++kind) {
        const auto found = expected.find(static_cast<NameKind>(kind));
        // A kind without an entry above must be empty, so a name sorted into a wrong list fails
        // too.
        const NameList want = found == expected.end() ? NameList{} : found->second;
        EXPECT_EQ(model.getNames(static_cast<NameKind>(kind)), want) << "list " << kind;
    }
    EXPECT_EQ(countLog("line:1"), 1);
}

TEST_F(DataModelTest, LoadsOnceAndLogsTheLineCount)
{
    DataModel* first = &load("<f>" + creature("a.png", "red", "line") + "</f>", "<s/>");
    // Swaps the catalogue for an empty one behind the held model. The same pointer, the one name
    // and the single log line show that the file was not read again.
    writeFile("fish.xml", "<f/>");
    EXPECT_EQ(currentModel(), first);
    EXPECT_EQ(first->getNames(NameKind::All).size(), 1u);
    EXPECT_EQ(countLog("line:1"), 1);
}

// A page that changed shape between two games: the next board's layout is for the new height.
TEST_F(DataModelTest, ANewDesignSizeReadsTheLayoutsAgainForIt)
{
    useWindowHeight(1280.0f);
    EXPECT_EQ(loadStages("<stage name=\"s90\"><p x=\"400\" y=\"1200\"/></stage>").getSingleStages()[0][0]->getY(),
              1200.0f);
    // No forgetModel() here: the new size alone must cause the reload. The file is still the one
    // written above, so 1200 becomes 1734 / 1280 * 1200 = 1625.625.
    useWindowHeight(1734.0f);
    const DataModel& taller = *currentModel();
    EXPECT_EQ(taller.getWindowSize(), engine::Size(800.0f, 1734.0f));
    EXPECT_FLOAT_EQ(taller.getSingleStages()[0][0]->getY(), 1734.0f / 1280.0f * 1200.0f);
    useWindowHeight(960.0f);
    // Windows below 1100 first move a point down by 25, then scale it: 0.75 * 1175 = 881.25.
    EXPECT_FLOAT_EQ(currentModel()->getSingleStages()[0][0]->getY(), 960.0f / 1280.0f * (1200.0f - 25.0f));
    // One line per load, so three sizes mean three loads.
    EXPECT_EQ(countLog("line:0"), 3);
}

TEST_F(DataModelTest, MissingContentFilesLeaveEverythingEmpty)
{
    // No files were written, yet the load still logs its line once.
    DataModel& model = *currentModel();
    for (int kind = 0; kind < DataModel::kNameKindCount; ++kind) {
        EXPECT_TRUE(model.getNames(static_cast<NameKind>(kind)).empty());
    }
    EXPECT_TRUE(model.getSingleStages().empty());
    EXPECT_TRUE(model.getDoubleStages().empty());
    EXPECT_TRUE(model.getQuatStages().empty());
    EXPECT_EQ(countLog("line:0"), 1);
    // These counts take different paths: 2 has no open category, 3 and 9 draw one, and 24 asks for
    // the full list. None may take a remainder by the size of an empty list.
    for (int count : {2, 3, 9, 24}) {
        EXPECT_TRUE(model.createNameWithNum(count).empty());
    }
    EXPECT_TRUE(model.createSingleWithNum(5).empty());
    EXPECT_TRUE(model.createQuatWithNum(5).empty());
}

TEST_F(DataModelTest, BrokenContentFilesLeaveTheListsEmpty)
{
    std::string deep;
    // Twenty thousand nested elements, none of them closed: the reader must cope with the depth
    // and still report nothing.
    for (int depth = 0; depth < 20000; ++depth) {
        deep += "<a name=\"x\" color=\"red\" shape=\"dot\" x=\"1\" y=\"2\">";
    }
    // The third and fourth texts hold a good creature before the break. It must not survive, so a
    // broken file yields nothing rather than its readable first part.
    const std::vector<std::string> broken = {
        "",
        "not xml at all",
        "<fishes>" + creature("a.png", "red", "dot") + "<fish name=\"b.png\" color=",
        "<fishes>" + creature("a.png", "red", "dot") + "</other>",
        deep,
    };
    for (const std::string& text : broken) {
        // Needed for each text, or the model of the previous one would answer.
        forgetModel();
        writeFile("fish.xml", text);
        writeFile("stage.xml", text);
        const DataModel& model = *currentModel();
        // Cut short so that a failure does not print the whole deeply nested text.
        EXPECT_TRUE(model.getNames(NameKind::All).empty()) << text.substr(0, 60);
        EXPECT_TRUE(model.getNames(NameKind::Red).empty());
        EXPECT_TRUE(model.getDoubleStages().empty());
    }
}

TEST_F(DataModelTest, LargeCatalogueAndLayoutLoad)
{
    std::string fish = "<fishes>";
    for (int i = 0; i < 50000; ++i) {
        fish += creature("n" + std::to_string(i) + ".png", "pink", "ripple");
    }
    std::string points;
    for (int i = 0; i < 100000; ++i) {
        // The remainders keep x at 799 or less and y at 1279 or less, so no point is refused and
        // all 100000 must arrive.
        points += "<p x=\"" + std::to_string(i % 800) + "\" y=\"" + std::to_string(i % 1280) + "\"/>";
    }
    const DataModel& model = load(fish + "</fishes>", "<stages><stage name=\"s90\">" + points + "</stage></stages>");
    EXPECT_EQ(model.getNames(NameKind::Pink).size(), 50000u);
    ASSERT_EQ(model.getSingleStages().size(), 1u);
    EXPECT_EQ(model.getSingleStages()[0].size(), 100000u);
}

// One order of layout names in stage.xml and what each family accepts from it.
struct NumberingCase {
    const char* title;
    std::vector<std::string> names;
    // The x of the first point of each accepted layout, per family, and the counters after loading.
    std::vector<int> single, twoPlayer, quadrant;
    // The single count starts at 0 and equals the number of accepted layouts. The other two start
    // at 1, because their first names are s51 and s61, so they stand one above it: s51 and s52
    // give 3.
    int singleCount, doubleCount, quatCount;
};

TEST_F(DataModelTest, EachFamilyTakesOnlyItsNextNumber)
{
    // A layout is accepted only if its name is exactly the family's prefix and next number, and
    // refused ones are not tried again. In "out of order", s91 comes while s90 is due and is
    // dropped; s90, at index 1, is then taken, which gives {1} and a count of 1. In "no leading
    // zeros", s501 does not count as s51.
    const std::vector<NumberingCase> cases = {
        {"in order", {"s90", "s91", "s92"}, {0, 1, 2}, {}, {}, 3, 1, 1},
        {"gap ends the family", {"s90", "s91", "s93", "s94"}, {0, 1}, {}, {}, 2, 1, 1},
        {"out of order", {"s91", "s90"}, {1}, {}, {}, 1, 1, 1},
        {"families apart", {"s51", "s61", "s90", "s52", "s60", "s62"}, {2}, {0, 3}, {1, 5}, 1, 3, 3},
        {"two-digit numbers", {"s90", "s91", "s92", "s93", "s94", "s95", "s96", "s97", "s98", "s99", "s910"},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}, {}, 11, 1, 1},
        {"no leading zeros", {"s50", "s501", "s51"}, {}, {2}, {}, 0, 2, 1},
        {"unknown names", {"S90", "s9", "x90", " s90"}, {}, {}, {}, 0, 1, 1},
    };
    for (const NumberingCase& test : cases) {
        forgetModel();
        std::string stages;
        for (std::size_t i = 0; i < test.names.size(); ++i) {
            // The first x is ten times the layout's index in the file, and firstXs divides by ten
            // to get the index back: the layout at index 5 starts at x 50.
            stages += layout(test.names[i], 2, static_cast<int>(i) * 10);
        }
        const DataModel& model = loadStages(stages);
        const auto firstXs = [](const std::vector<PointSet>& layouts) {
            std::vector<int> xs;
            for (const PointSet& points : layouts) {
                xs.push_back(static_cast<int>(points.at(0)->getX()) / 10);
            }
            return xs;
        };
        EXPECT_EQ(firstXs(model.getSingleStages()), test.single) << test.title;
        EXPECT_EQ(firstXs(model.getDoubleStages()), test.twoPlayer) << test.title;
        EXPECT_EQ(firstXs(model.getQuatStages()), test.quadrant) << test.title;
        EXPECT_EQ(model.getSingleStageCount(), test.singleCount) << test.title;
        EXPECT_EQ(model.getDoubleStageCount(), test.doubleCount) << test.title;
        EXPECT_EQ(model.getQuatStageCount(), test.quatCount) << test.title;
    }
}

TEST_F(DataModelTest, ReadsPointsByAttributeOrderAndSkipsIncompleteElements)
{
    // The first attribute is x and the second y, whatever their names, so y="9" x="11" reads as
    // (9, 11) and the third attribute is ignored. Elements with fewer than two attributes give no
    // point. The unnamed stage is skipped, while s91 counts as a layout although it is empty.
    const DataModel& model = loadStages(
        "<stage name=\"s90\"><p b=\"7\" a=\"640\"/><p x=\"5\"/><p/><q y=\"9\" x=\"11\" z=\"1\"/></stage>"
        "<stage><p x=\"1\" y=\"1\"/></stage>"
        "<stage name=\"s91\"/>");
    ASSERT_EQ(model.getSingleStages().size(), 2u);
    const PointSet& points = model.getSingleStages()[0];
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0]->getX(), 7.0f);
    EXPECT_EQ(points[0]->getY(), 640.0f);
    EXPECT_EQ(points[1]->getX(), 9.0f);
    EXPECT_EQ(points[1]->getY(), 11.0f);
    EXPECT_TRUE(model.getSingleStages()[1].empty());
}

TEST_F(DataModelTest, ReadsValuesTheWayAtoiDoes)
{
    // Leading spaces and a sign are accepted, reading stops at the first character that is not a
    // digit, and text without digits gives 0, which is on the screen and so kept.
    const std::vector<std::pair<std::string, float>> values = {
        {"640", 640.0f}, {"  42", 42.0f}, {"+8", 8.0f}, {"3.9", 3.0f}, {"12abc", 12.0f}, {"abc", 0.0f}, {"", 0.0f},
    };
    std::string stage = "<stage name=\"s90\">";
    for (const auto& [text, value] : values) {
        stage += "<p x=\"" + text + "\" y=\"0\"/>";
    }
    // Read as -5 and as the largest int: both off the screen.
    stage += "<p x=\"-5\" y=\"0\"/><p x=\"99999999999\" y=\"0\"/>";
    const DataModel& model = loadStages(stage + "</stage>");
    ASSERT_EQ(model.getSingleStages().size(), 1u);
    const PointSet& points = model.getSingleStages()[0];
    // The two extra points are refused, which leaves the table's points in their order, so index i
    // fits both lists.
    ASSERT_EQ(points.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(points[i]->getX(), values[i].second) << "\"" << values[i].first << "\"";
    }
    EXPECT_EQ(countLog("DataModel: refused 2 points of stage.xml outside the 800 x 1280 window; 0 layouts have no points"), 1);
}

// A layout written for another screen, or with no points, must not put creatures off the screen:
// such points are refused with one summary line, and boards draw only from layouts with points.
TEST_F(DataModelTest, PointsOutsideTheWindowAreRefusedAndBoardsUseTheRest)
{
    // The edges belong to the window, so (800, 1280) and (0, 0) stay. Refused are three points of
    // s90, one of s91 and one of s51, five in all. That leaves s90 and s51 without points, and
    // with s92 three layouts are empty.
    const DataModel& model = loadStages(
        "<stage name=\"s90\"><p x=\"900\" y=\"100\"/><p x=\"100\" y=\"1300\"/><p x=\"10\" y=\"-3\"/></stage>"
        "<stage name=\"s91\"><p x=\"800\" y=\"1280\"/><p x=\"0\" y=\"0\"/><p x=\"801\" y=\"5\"/></stage>"
        "<stage name=\"s92\"/>"
        "<stage name=\"s51\"><p x=\"-1\" y=\"100\"/></stage>");
    EXPECT_EQ(countLog("DataModel: refused 5 points of stage.xml outside the 800 x 1280 window; 3 layouts have no points"), 1)
        << testing::PrintToString(logLines_);
    ASSERT_EQ(model.getSingleStages().size(), 3u);
    // Empty layouts still use up their numbers; otherwise s91 and s92 would not be accepted.
    EXPECT_EQ(model.getSingleStageCount(), 3);
    // Only s91 has points, so each draw must return its two, though five were asked for. Twenty
    // draws make it very unlikely that a draw from an empty layout goes unnoticed.
    for (int draw = 0; draw < 20; ++draw) {
        const std::vector<float> xs = xsOf(model.createSingleWithNum(5));
        EXPECT_EQ(std::set<float>(xs.begin(), xs.end()), (std::set<float>{0.0f, 800.0f}));
    }
    EXPECT_TRUE(model.createDoubleWithNum(3).empty());

    // With no point refused and no layout empty, the summary line must be absent altogether.
    forgetModel();
    logLines_.clear();
    loadStages(layout("s90", 3));
    EXPECT_EQ(logLines_, (std::vector<std::string>{"line:0"}));
}

// The shipped layouts fit every screen the game supports.
TEST_F(DataModelTest, ShippedLayoutsFitEveryScreen)
{
    // Includes 1099 and 1100, the two sides of the limit below which layouts are shifted down.
    for (const float height : {960.0f, 1099.0f, 1100.0f, 1280.0f, 1422.0f, 1734.0f, 1800.0f}) {
        forgetModel();
        logLines_.clear();
        useWindowHeight(height);
        // Points the file system at the source tree instead of the temporary folder. TearDown
        // removes only root_, so the shipped files are not touched.
        context_.files().reset();
        context_.files().setResourceRoot(TIDEPOOL_SOURCE_DIR);
        context_.files().addSearchPath("res");
        const DataModel& model = *currentModel();
        EXPECT_GT(model.getSingleStageCount(), 0) << height;
        EXPECT_FALSE(model.getSingleStages().at(0).empty()) << height;
        for (const std::string& line : logLines_) {
            // Looks for a word of the refusal summary. If that message is reworded, this search
            // must change with it, or it would pass whatever was refused.
            EXPECT_EQ(line.find("outside"), std::string::npos) << height << ": " << line;
        }
    }
}

TEST_F(DataModelTest, ShortWindowsShiftLayoutsDownBeforeScaling)
{
    // From 1100 up, y is only scaled: 1100 gives 550. At 1099 the point first drops from 640 to
    // 615 and ends near 528.04. The sums are done in double and then narrowed, because the check
    // below is for exact equality.
    const std::vector<std::pair<float, float>> heights = {
        {1280.0f, 640.0f},
        {1422.0f, static_cast<float>(1422.0 / 1280.0 * 640.0)},
        {1100.0f, static_cast<float>(1100.0 / 1280.0 * 640.0)},
        {1099.0f, static_cast<float>(1099.0 / 1280.0 * 615.0)},
        {960.0f, static_cast<float>(960.0 / 1280.0 * 615.0)},
    };
    for (const auto& [height, y] : heights) {
        forgetModel();
        useWindowHeight(height);
        const DataModel& model = loadStages("<stage name=\"s51\"><p x=\"400\" y=\"640\"/></stage>");
        ASSERT_EQ(model.getDoubleStages().size(), 1u);
        const MyPoint& point = *model.getDoubleStages()[0][0];
        EXPECT_EQ(point.getX(), 400.0f) << height;
        EXPECT_EQ(point.getY(), y) << height;
        EXPECT_EQ(point.getWindowSize(), engine::Size(800.0f, height));
        EXPECT_EQ(model.getWindowSize(), engine::Size(800.0f, height));
        // Drawn points carry the window size as well as the layout's own points.
        EXPECT_EQ(model.createDoubleWithNum(1).at(0)->getWindowSize(), engine::Size(800.0f, height));
    }
}

TEST_F(DataModelTest, PointSetsAreDistinctCopiesOfOneLayout)
{
    // The bases 0, 100 and 200 put each layout's x values in its own hundred, so rounding an x
    // down to the hundred names its layout.
    DataModel& model = loadStages(layout("s60", 6, 0) + layout("s61", 6, 100) + layout("s62", 6, 200));
    for (int round = 0; round < 30; ++round) {
        const PointSet points = model.createQuatWithNum(4);
        ASSERT_EQ(points.size(), 4u);
        const std::vector<float> xs = xsOf(points);
        const std::set<float> distinct(xs.begin(), xs.end());
        EXPECT_EQ(distinct.size(), 4u);
        // A set that mixed layouts would show a second base here.
        const int layoutBase = static_cast<int>(xs[0]) / 100 * 100;
        for (float x : xs) {
            EXPECT_EQ(static_cast<int>(x) / 100 * 100, layoutBase);
        }
        for (const PointSet& source : model.getQuatStages()) {
            // Drawing must not use up the layout, which still has its six points after each round.
            EXPECT_EQ(source.size(), 6u);
            // Looks for the same object, not the same coordinates: the drawn point must be a
            // separate one, so that changing it leaves the layout alone.
            EXPECT_TRUE(std::find(source.begin(), source.end(), points[0]) == source.end());
        }
    }
}

TEST_F(DataModelTest, ShortLayoutsAndEmptyFamiliesGiveWhatTheyHave)
{
    DataModel& model = loadStages(layout("s90", 3) + layout("s51", 0));
    EXPECT_TRUE(model.createSingleWithNum(0).empty());
    EXPECT_TRUE(model.createSingleWithNum(-2).empty());
    const std::vector<float> xs = xsOf(model.createSingleWithNum(9));
    // Asked for nine, a layout of three gives its three points once each; the size check below
    // rules out repeats.
    EXPECT_EQ(std::set<float>(xs.begin(), xs.end()), (std::set<float>{0.0f, 1.0f, 2.0f}));
    EXPECT_EQ(xs.size(), 3u);
    EXPECT_TRUE(model.createDoubleWithNum(5).empty());
    EXPECT_TRUE(model.createQuatWithNum(5).empty());
}

// Adds the 48-creature grid, on which no list is empty and no two lists hold the same names, so a
// drawn result can be traced to its list.
class NameDrawTest : public DataModelTest {
protected:
    DataModel& loadGrid() { return load(gridCatalogue(), "<stages/>"); }

    // Which list a result is: a category number, "all" or "none".
    std::string classify(const DataModel& model, const NameList& result) const
    {
        // On the grid an empty result means that no list was drawn at all.
        if (result.empty()) {
            return "none";
        }
        if (sorted(result) == sorted(model.getNames(NameKind::All))) {
            return "all";
        }
        for (int category = 0; category < DataModel::kCategoryCount; ++category) {
            NameList names;
            model.setNames(names, category);
            // Compares regardless of order, since the draw shuffles the lists.
            if (sorted(result) == sorted(names)) {
                return std::to_string(category);
            }
        }
        return "unknown";
    }
};

TEST_F(NameDrawTest, CategoriesFollowTheFixedOrder)
{
    // The position in this table is the category number. Counts open categories from the front, so
    // moving an entry changes what a board size can draw.
    const DataModel& model = loadGrid();
    const NameKind order[] = {NameKind::Solid, NameKind::Dot, NameKind::Red, NameKind::Yellow, NameKind::Pink,
                              NameKind::Blue, NameKind::Ripple, NameKind::OliveGreen, NameKind::Line,
                              NameKind::Orange, NameKind::Purple, NameKind::Green, NameKind::Dash, NameKind::Stripe};
    for (int category = 0; category < DataModel::kCategoryCount; ++category) {
        // The name already present must stay in front: setNames adds to the list instead of
        // replacing it.
        NameList result = {"kept.png"};
        model.setNames(result, category);
        NameList expected = {"kept.png"};
        const NameList& list = model.getNames(order[category]);
        expected.insert(expected.end(), list.begin(), list.end());
        EXPECT_EQ(result, expected) << category;
    }
    // Valid categories run from 0 to 13; numbers outside add nothing.
    for (int category : {-1, 14, 100}) {
        NameList result;
        model.setNames(result, category);
        EXPECT_TRUE(result.empty()) << category;
    }
}

TEST_F(NameDrawTest, EachCountReachesOnlyItsOpenCategories)
{
    // Builds the labels expected when the first `open` categories can be drawn, plus the full
    // list, which any count may get.
    const auto firstCategories = [](int open) {
        std::set<std::string> reached = {"all"};
        for (int category = 0; category < open; ++category) {
            reached.insert(std::to_string(category));
        }
        return reached;
    };
    // Larger boards have fewer open categories: 14 for three creatures, 2 for ten to twenty. Below
    // three a draw gives the full list or nothing, and above twenty it is always the full list.
    const std::vector<std::pair<int, std::set<std::string>>> cases = {
        {0, {"all", "none"}},        {2, {"all", "none"}},       {3, firstCategories(14)},
        {4, firstCategories(13)},    {5, firstCategories(10)},   {6, firstCategories(7)},
        {7, firstCategories(6)},     {8, firstCategories(6)},    {9, firstCategories(4)},
        {10, firstCategories(2)},    {15, firstCategories(2)},   {20, firstCategories(2)},
        {21, {"all"}},               {24, {"all"}},
    };
    DataModel& model = loadGrid();
    for (const auto& [count, open] : cases) {
        std::map<std::string, int> reached;
        // With 14 open categories each one is due about 600 * 0.9 / 14 = 39 times, so a category
        // that is open will hardly be missed.
        for (int draw = 0; draw < 600; ++draw) {
            ++reached[classify(model, model.createNameWithNum(count))];
        }
        std::set<std::string> labels;
        for (const auto& [label, times] : reached) {
            labels.insert(label);
        }
        EXPECT_EQ(labels, open) << "count " << count;
        // About 60 of 600 draws are expected, so the bounds leave wide room. Above twenty all 600
        // are the full list and the upper bound would not hold.
        if (count <= 20) {
            // The whole catalogue comes about one time in ten.
            EXPECT_GT(reached["all"], 25) << "count " << count;
            EXPECT_LT(reached["all"], 110) << "count " << count;
        }
    }
}

TEST_F(NameDrawTest, ShufflesKeepEveryListsContent)
{
    DataModel& model = loadGrid();
    std::vector<NameList> before;
    for (int kind = 0; kind < DataModel::kNameKindCount; ++kind) {
        // Stores copies, so the later shuffles of the model cannot change what is compared.
        before.push_back(model.getNames(static_cast<NameKind>(kind)));
    }
    std::vector<bool> reordered(DataModel::kNameKindCount, false);
    for (int round = 0; round < 5; ++round) {
        model.createNameWithNum(5);
        for (int kind = 0; kind < DataModel::kNameKindCount; ++kind) {
            const NameList& now = model.getNames(static_cast<NameKind>(kind));
            EXPECT_EQ(sorted(now), sorted(before[kind])) << kind;
            // Remembers a change from any round, since one shuffle may by chance leave a list as
            // it was.
            reordered[kind] = reordered[kind] || now != before[kind];
        }
    }
    // One request must shuffle all the lists, not just the one it returns.
    EXPECT_EQ(std::count(reordered.begin(), reordered.end(), true), DataModel::kNameKindCount);
}

// Replays the random source: each of the fifteen lists in turn swaps every position with one drawn
// from the whole list, then the whole-catalogue draw, then the category draw.
TEST_F(NameDrawTest, DrawsFollowTheShuffleRuleAndTheirOrder)
{
    const NameKind categoryLists[] = {
        NameKind::Solid, NameKind::Dot,    NameKind::Red,    NameKind::Yellow, NameKind::Pink,
        NameKind::Blue,  NameKind::Ripple, NameKind::OliveGreen, NameKind::Line, NameKind::Orange,
        NameKind::Purple, NameKind::Green, NameKind::Dash,   NameKind::Stripe,
    };
    DataModel& model = loadGrid();
    // The count asked for and how many categories it opens; 0 means that no category is drawn.
    const struct {
        int count;
        std::uint32_t open;
    } requests[] = {{3, 14}, {4, 13}, {5, 10}, {6, 7}, {8, 6}, {9, 4}, {17, 2}, {24, 0}, {1, 0}};
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        for (const auto& request : requests) {
            std::vector<NameList> lists;
            for (int kind = 0; kind < DataModel::kNameKindCount; ++kind) {
                // Copied anew for each request, because the shuffle starts from the order that the
                // previous request left behind.
                lists.push_back(model.getNames(static_cast<NameKind>(kind)));
            }
            context_.random().seed(seed);
            for (NameList& list : lists) {
                for (std::size_t i = 0; i < list.size(); ++i) {
                    // Draws over the whole list at each step, not just over the part still to
                    // come. Another range would use up the same number of draws but give another
                    // order.
                    std::swap(list[i], list[context_.random().next() % list.size()]);
                }
            }
            NameList expected;
            // The draw stands on the left so that it is made even for counts above twenty. One
            // value in ten, the remainder 9, picks the full list, and only otherwise is a second
            // value drawn for the category.
            if (context_.random().next() % 10 == 9 || request.count > 20) {
                expected = lists[static_cast<int>(NameKind::All)];
            } else if (request.open > 0) {
                expected = lists[static_cast<int>(categoryLists[context_.random().next() % request.open])];
            }

            // Rewinds to the same seed, so the model sees the very sequence that was just
            // replayed.
            context_.random().seed(seed);
            EXPECT_EQ(model.createNameWithNum(request.count), expected) << "count " << request.count;
            for (int kind = 0; kind < DataModel::kNameKindCount; ++kind) {
                // Exact order is compared here, so a list shuffled out of turn fails even if its
                // names are right.
                EXPECT_EQ(model.getNames(static_cast<NameKind>(kind)), lists[kind]) << "list " << kind;
            }
        }
    }
}

TEST_F(NameDrawTest, SingleNameListsStayAndPairsTakeBothOrders)
{
    DataModel& model = load("<f>" + creature("one.png", "red", "solid") + creature("two.png", "blue", "solid") +
                                creature("three.png", "blue", "dot") + "</f>",
                            "<s/>");
    std::set<NameList> blueOrders;
    for (int round = 0; round < 40; ++round) {
        // Each order of the two blue names is equally likely per round, so 40 rounds practically
        // have to show both, while the one-name red list has nothing to swap with.
        model.createNameWithNum(3);
        EXPECT_EQ(model.getNames(NameKind::Red), NameList{"one.png"});
        blueOrders.insert(model.getNames(NameKind::Blue));
    }
    EXPECT_EQ(blueOrders, (std::set<NameList>{{"two.png", "three.png"}, {"three.png", "two.png"}}));
}

}  // namespace

namespace {

// One game mode: the board sizes it offers, the regions it splits the board into, and the model's
// method that draws the points of one region.
struct BoardSizes {
    const char* mode;
    std::vector<int> counts;
    int regions;
    PointSet (DataModel::*draw)(int) const;
};

// The shipped catalogue and layouts fill every board of every mode.
TEST(ShippedContent, FillsEveryBoardOfEveryMode)
{
    engine::EngineContext context(engine::Size(800.0f, 1280.0f));
    engine::FileSystem* files = &context.files();
    files->setResourceRoot(TIDEPOOL_SOURCE_DIR);
    for (const char* folder : {"res", "res/fishes", "res/sound", "res/home", "res/game", "res/number", "res/win",
                               "res/pause"}) {
        // Catalogue names carry no folder, so the folders must be on the search path for
        // isFileExist to find the pictures.
        files->addSearchPath(folder);
    }
    context.random().seed(2024);
    // Built directly, without a GameContext, and held by the RefPtr for as long as the references
    // below are in use.
    engine::RefPtr<DataModel> shipped = DataModel::create(*files, context.getDesignSize(), context.random());
    DataModel& model = *shipped;

    for (const std::string& name : model.getNames(NameKind::All)) {
        EXPECT_TRUE(files->isFileExist(name)) << name;
    }
    const float height = model.getWindowSize().height;
    // The largest request is the mode's biggest board divided by its regions: 10 / 2 = 5 for the
    // duel, and 18 / 3 or 24 / 4 = 6 for the quadrants. Points must stay inside one region, half
    // the height for the duel and a quarter of the screen for the quadrants.
    const struct {
        const char* family;
        const std::vector<PointSet>& layouts;
        std::size_t largestRequest;
        float maxX, maxY;
    } families[] = {
        {"one player", model.getSingleStages(), 9, 800.0f, height},
        {"duel", model.getDoubleStages(), 5, 800.0f, height / 2.0f},
        {"quadrants", model.getQuatStages(), 6, 400.0f, height / 2.0f},
    };
    for (const auto& family : families) {
        EXPECT_FALSE(family.layouts.empty()) << family.family;
        for (const PointSet& layout : family.layouts) {
            EXPECT_GE(layout.size(), family.largestRequest) << family.family;
            for (const auto& point : layout) {
                EXPECT_TRUE(point->getX() >= 0.0f && point->getX() <= family.maxX && point->getY() >= 0.0f &&
                            point->getY() <= family.maxY)
                    << family.family << " (" << point->getX() << ", " << point->getY() << ")";
            }
        }
    }
    // Three and four players share the quadrant layouts and differ only in how many regions are
    // filled.
    const BoardSizes modes[] = {
        {"one player", {3, 4, 5, 6, 7, 8, 9}, 1, &DataModel::createSingleWithNum},
        {"duel", {4, 6, 8, 10}, 2, &DataModel::createDoubleWithNum},
        {"three players", {6, 9, 12, 15, 18}, 3, &DataModel::createQuatWithNum},
        {"four players", {8, 12, 16, 20, 24}, 4, &DataModel::createQuatWithNum},
    };
    for (const BoardSizes& mode : modes) {
        for (int count : mode.counts) {
            // Points are drawn per region but names for the whole board: a four-player board of 20
            // needs 5 points per region and one list of names.
            const int perRegion = mode.regions == 1 ? count : count / mode.regions;
            // Which list and layout come up is random, so many boards are drawn: at a count of 3
            // each of the 14 categories is due about 19 times.
            for (int board = 0; board < 300; ++board) {
                // The names may be one fewer than the creatures on the board, while the points
                // below must match the request exactly.
                ASSERT_GE(model.createNameWithNum(count).size(), static_cast<std::size_t>(count - 1))
                    << mode.mode << " board of " << count;
                ASSERT_EQ((model.*mode.draw)(perRegion).size(), static_cast<std::size_t>(perRegion))
                    << mode.mode << " board of " << count;
            }
        }
    }
}

}  // namespace
