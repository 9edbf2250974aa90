#include "game/content/DataModel.h"

#include <tinyxml2.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/FileSystem.h"

namespace {

using NameKind = DataModel::NameKind;

constexpr const char* kFishFile = "fish.xml";
constexpr const char* kStageFile = "stage.xml";

// Layouts are written for an 800 x 1280 screen; short windows move them down first.
constexpr double kLayoutHeight = 1280.0;
constexpr float kShortWindowHeight = 1100.0f;
constexpr double kShortWindowShift = 25.0;

struct Word {
    const char* text;
    NameKind kind;
};

constexpr Word kColourWords[] = {
    {"red", NameKind::Red},     {"blue", NameKind::Blue},     {"purple", NameKind::Purple},
    {"green", NameKind::Green}, {"pink", NameKind::Pink},     {"yellow", NameKind::Yellow},
    {"olive-green", NameKind::OliveGreen},                    {"orange", NameKind::Orange},
};

constexpr Word kPatternWords[] = {
    {"solid", NameKind::Solid},   {"dot", NameKind::Dot},       {"dash", NameKind::Dash},
    {"stripe", NameKind::Stripe}, {"ripple", NameKind::Ripple}, {"line", NameKind::Line},
};

// Category numbers as boards draw them: the families that can fill the most names come first.
constexpr NameKind kCategories[DataModel::kCategoryCount] = {
    NameKind::Solid,  NameKind::Dot,    NameKind::Red,        NameKind::Yellow, NameKind::Pink,
    NameKind::Blue,   NameKind::Ripple, NameKind::OliveGreen, NameKind::Line,   NameKind::Orange,
    NameKind::Purple, NameKind::Green,  NameKind::Dash,       NameKind::Stripe,
};

// How many categories (from the first) a board of up to `maxCount` names may draw from.
struct OpenCategories {
    int maxCount;
    std::uint32_t open;
};

constexpr OpenCategories kOpenCategories[] = {
    {3, 14}, {4, 13}, {5, 10}, {6, 7}, {8, 6}, {9, 4}, {20, 2},
};

constexpr int kMinCategoryCount = 3;
constexpr int kMaxCategoryCount = 20;
constexpr std::uint32_t kWholeCatalogueOdds = 10;

std::uint32_t openCategoriesFor(int count)
{
    if (count < kMinCategoryCount) {
        return 0;
    }
    for (const OpenCategories& entry : kOpenCategories) {
        if (count <= entry.maxCount) {
            return entry.open;
        }
    }
    return 0;
}

// Exact, case-sensitive match: "Red" is no colour.
template <std::size_t N>
const Word* findWord(const std::string& text, const Word (&words)[N])
{
    for (const Word& word : words) {
        if (text == word.text) {
            return &word;
        }
    }
    return nullptr;
}

// Every position is swapped with one drawn from the whole list, not only from the part not yet
// visited: a seeded run replays the same boards only with exactly this sequence of draws.
void shuffle(engine::Random& random, NameList& names)
{
    const std::size_t length = names.size();
    for (std::size_t i = 0; i < length; ++i) {
        const std::size_t j = random.next() % length;
        std::swap(names[i], names[j]);
    }
}

// Reads a decimal integer the way atoi does, but clamps instead of overflowing.
int readInteger(const char* text)
{
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// The root of a content file, or null (with a log line) when the file is missing or not XML.
const tinyxml2::XMLElement* openContent(const engine::FileSystem& files, tinyxml2::XMLDocument& document,
                                        const char* fileName)
{
    std::string failure;
    const std::optional<std::string> text =
        files.getStringFromFile(fileName, engine::FileSystem::kMostTextBytes, failure);
    if (!text) {
        const std::string why = failure == "not found" ? failure : "cannot be read (" + failure + ")";
        engine::Log::write("DataModel: %s %s", fileName, why.c_str());
        return nullptr;
    }
    // tinyxml2 refuses documents nested deeper than its limit, so a hostile file cannot exhaust the stack.
    if (document.Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS) {
        engine::Log::write("DataModel: %s is not readable XML (%s)", fileName, document.ErrorStr());
        return nullptr;
    }
    return document.RootElement();
}

}  // namespace

engine::RefPtr<DataModel> DataModel::create(const engine::FileSystem& files, const engine::Size& windowSize,
                                            engine::Random& random)
{
    engine::RefPtr<DataModel> model(new DataModel(windowSize, random));
    model->loadFish(files);
    model->loadStage(files);
    engine::Log::info("line:%ld", static_cast<long>(model->lineNames_.size()));
    return model;
}

DataModel::DataModel(const engine::Size& windowSize, engine::Random& random) : windowSize_(windowSize), random_(random) {}

NameList DataModel::*DataModel::listFor(NameKind kind)
{
    static constexpr NameList DataModel::*kLists[kNameKindCount] = {
        &DataModel::redNames_,    &DataModel::blueNames_,   &DataModel::purpleNames_,     &DataModel::greenNames_,
        &DataModel::pinkNames_,   &DataModel::yellowNames_, &DataModel::oliveGreenNames_, &DataModel::orangeNames_,
        &DataModel::solidNames_,  &DataModel::dotNames_,    &DataModel::dashNames_,       &DataModel::stripeNames_,
        &DataModel::rippleNames_, &DataModel::lineNames_,   &DataModel::allNames_,
    };
    return kLists[static_cast<int>(kind)];
}

const NameList& DataModel::getNames(NameKind kind) const
{
    return this->*listFor(kind);
}

void DataModel::loadFish(const engine::FileSystem& files)
{
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = openContent(files, document, kFishFile);
    if (!root) {
        return;
    }
    int skipped = 0;
    for (const tinyxml2::XMLElement* creature = root->FirstChildElement(); creature;
         creature = creature->NextSiblingElement()) {
        const char* name = creature->Attribute("name");
        const char* colour = creature->Attribute("color");
        const char* pattern = creature->Attribute("shape");
        if (!name || !colour || !pattern) {
            ++skipped;
            continue;
        }
        addCreature(name, colour, pattern);
    }
    if (skipped > 0) {
        engine::Log::write("DataModel: %s: skipped %d entries without name, color and shape", kFishFile, skipped);
    }
}

void DataModel::addCreature(const std::string& name, const std::string& colour, const std::string& pattern)
{
    allNames_.push_back(name);
    if (const Word* word = findWord(colour, kColourWords)) {
        (this->*listFor(word->kind)).push_back(name);
    }
    if (const Word* word = findWord(pattern, kPatternWords)) {
        (this->*listFor(word->kind)).push_back(name);
    }
}

void DataModel::loadStage(const engine::FileSystem& files)
{
    struct Family {
        const char* prefix;
        std::vector<PointSet> DataModel::*layouts;
        int DataModel::*nextNumber;
    };
    static constexpr Family kFamilies[] = {
        {"s9", &DataModel::singleStages_, &DataModel::singleStageCount_},
        {"s5", &DataModel::doubleStages_, &DataModel::doubleStageCount_},
        {"s6", &DataModel::quatStages_, &DataModel::quatStageCount_},
    };

    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = openContent(files, document, kStageFile);
    if (!root) {
        return;
    }
    int skipped = 0;
    int refused = 0;
    int empty = 0;
    for (const tinyxml2::XMLElement* stage = root->FirstChildElement(); stage; stage = stage->NextSiblingElement()) {
        const char* name = stage->Attribute("name");
        if (!name) {
            ++skipped;
            continue;
        }
        // Each family takes only its next number, so a gap or a stray order ends that family.
        for (const Family& family : kFamilies) {
            if (name == family.prefix + std::to_string(this->*family.nextNumber)) {
                (this->*family.layouts).push_back(readLayout(*stage, refused));
                empty += (this->*family.layouts).back().empty() ? 1 : 0;
                ++(this->*family.nextNumber);
            }
        }
    }
    if (skipped > 0) {
        engine::Log::write("DataModel: %s: skipped %d stages without a name", kStageFile, skipped);
    }
    // Broken content: a creature there would be off the screen, its twin out of every player's reach.
    if (refused > 0 || empty > 0) {
        engine::Log::write("DataModel: refused %d points of %s outside the %.0f x %.0f window; %d layouts have no points",
                           refused, kStageFile, static_cast<double>(windowSize_.width),
                           static_cast<double>(windowSize_.height), empty);
    }
}

PointSet DataModel::readLayout(const tinyxml2::XMLElement& stage, int& refused) const
{
    const bool shortWindow = windowSize_.height < kShortWindowHeight;
    const double heightFactor = static_cast<double>(windowSize_.height) / kLayoutHeight;
    PointSet layout;
    for (const tinyxml2::XMLElement* point = stage.FirstChildElement(); point; point = point->NextSiblingElement()) {
        // Only the order of the attributes counts: the first is x, the second y.
        const tinyxml2::XMLAttribute* first = point->FirstAttribute();
        const tinyxml2::XMLAttribute* second = first ? first->Next() : nullptr;
        if (!second) {
            continue;
        }
        const int x = readInteger(first->Value());
        double y = readInteger(second->Value());
        if (shortWindow) {
            y -= kShortWindowShift;
        }
        const auto left = static_cast<float>(x);
        const auto up = static_cast<float>(heightFactor * y);
        if (left < 0.0f || left > windowSize_.width || up < 0.0f || up > windowSize_.height) {
            ++refused;
            continue;
        }
        layout.push_back(MyPoint::create(left, up, windowSize_));
    }
    return layout;
}

NameList DataModel::createNameWithNum(int count)
{
    for (int kind = 0; kind < kNameKindCount; ++kind) {
        shuffle(random_, this->*listFor(static_cast<NameKind>(kind)));
    }
    const std::uint32_t wholeCatalogueDraw = random_.next() % kWholeCatalogueOdds;
    if (wholeCatalogueDraw == kWholeCatalogueOdds - 1 || count > kMaxCategoryCount) {
        return allNames_;
    }
    NameList result;
    const std::uint32_t open = openCategoriesFor(count);
    if (open > 0) {
        setNames(result, static_cast<int>(random_.next() % open));
    }
    return result;
}

void DataModel::setNames(NameList& result, int category) const
{
    if (category < 0 || category >= kCategoryCount) {
        return;
    }
    const NameList& names = getNames(kCategories[category]);
    result.insert(result.end(), names.begin(), names.end());
}

PointSet DataModel::createSingleWithNum(int count) const
{
    return drawPoints(singleStages_, count);
}

PointSet DataModel::createDoubleWithNum(int count) const
{
    return drawPoints(doubleStages_, count);
}

PointSet DataModel::createQuatWithNum(int count) const
{
    return drawPoints(quatStages_, count);
}

PointSet DataModel::drawPoints(const std::vector<PointSet>& layouts, int count) const
{
    std::vector<const PointSet*> usable;
    for (const PointSet& layout : layouts) {
        if (!layout.empty()) {
            usable.push_back(&layout);
        }
    }
    PointSet working;
    if (!usable.empty()) {
        const PointSet& layout = *usable[random_.below(static_cast<std::uint32_t>(usable.size()))];
        for (const engine::RefPtr<MyPoint>& point : layout) {
            working.push_back(MyPoint::create(point->getX(), point->getY(), point->getWindowSize()));
        }
    }
    PointSet result;
    for (int drawn = 0; drawn < count && !working.empty(); ++drawn) {
        const std::uint32_t index = random_.below(static_cast<std::uint32_t>(working.size()));
        result.push_back(working[index]);
        working.erase(working.begin() + index);
    }
    return result;
}
