#pragma once

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"
#include "game/content/MyPoint.h"

namespace engine {
class FileSystem;
}  // namespace engine

namespace tinyxml2 {
class XMLElement;
}  // namespace tinyxml2

// Creature picture names, each the bare file name of its picture.
using NameList = std::vector<std::string>;

// The content model: the creature catalogue from "fish.xml", sorted by colour and pattern, and the
// board layouts from "stage.xml", laid out for one window size (the game context makes a new one
// when the design size changes).
class DataModel : public engine::Ref {
public:
    // The name lists, in the order the model keeps (and shuffles) them.
    enum class NameKind {
        Red, Blue, Purple, Green, Pink, Yellow, OliveGreen, Orange,
        Solid, Dot, Dash, Stripe, Ripple, Line,
        All,
    };
    static constexpr int kNameKindCount = 15;
    // Categories a board may draw its names from (see setNames).
    static constexpr int kCategoryCount = 14;

    // Reads both content files through `files`, with the layouts for a window of `windowSize`; a
    // missing or broken file leaves its lists empty. Its shuffles and draws take from `random`,
    // which must outlive it.
    static engine::RefPtr<DataModel> create(const engine::FileSystem& files, const engine::Size& windowSize,
                                            engine::Random& random);

    // Shuffles every list, then returns a whole list: the catalogue one time in ten (always above
    // 20 names), else one colour or pattern category open to `count`; nothing below 3.
    NameList createNameWithNum(int count);
    // Appends the category's list in its current order; an unknown category appends nothing.
    void setNames(NameList& result, int category) const;

    // Up to `count` distinct points, in random order, of one random layout of the family that has
    // points: fewer when the layout is short, none when no layout of the family has any.
    PointSet createSingleWithNum(int count) const;
    PointSet createDoubleWithNum(int count) const;
    PointSet createQuatWithNum(int count) const;

    const engine::Size& getWindowSize() const { return windowSize_; }
    const NameList& getNames(NameKind kind) const;
    const std::vector<PointSet>& getSingleStages() const { return singleStages_; }
    const std::vector<PointSet>& getDoubleStages() const { return doubleStages_; }
    const std::vector<PointSet>& getQuatStages() const { return quatStages_; }
    int getSingleStageCount() const { return singleStageCount_; }
    int getDoubleStageCount() const { return doubleStageCount_; }
    int getQuatStageCount() const { return quatStageCount_; }

private:
    DataModel(const engine::Size& windowSize, engine::Random& random);
    // Fish first, then the layouts.
    void loadFish(const engine::FileSystem& files);
    void loadStage(const engine::FileSystem& files);
    static NameList DataModel::*listFor(NameKind kind);
    void addCreature(const std::string& name, const std::string& colour, const std::string& pattern);
    // The layout's points inside the window; `refused` counts those outside it.
    PointSet readLayout(const tinyxml2::XMLElement& stage, int& refused) const;
    PointSet drawPoints(const std::vector<PointSet>& layouts, int count) const;

    engine::Size windowSize_;
    engine::Random& random_;
    NameList redNames_;
    NameList blueNames_;
    NameList purpleNames_;
    NameList greenNames_;
    NameList pinkNames_;
    NameList yellowNames_;
    NameList oliveGreenNames_;
    NameList orangeNames_;
    NameList solidNames_;
    NameList dotNames_;
    NameList dashNames_;
    NameList stripeNames_;
    NameList rippleNames_;
    NameList lineNames_;
    NameList allNames_;
    std::vector<PointSet> singleStages_;
    int singleStageCount_ = 0;
    std::vector<PointSet> doubleStages_;
    int doubleStageCount_ = 1;
    std::vector<PointSet> quatStages_;
    int quatStageCount_ = 1;
};
