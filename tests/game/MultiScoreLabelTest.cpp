/*
 * Checks a score counter by reading back the digit pictures it shows. Tests drive the label with
 * addScore and subScore, and shown() turns its GameNum children into one string of picture names
 * and x positions. A single comparison thus covers the number, order and place of the digits: one
 * digit stands at 60, two at 40 and 80.
 */
#include "game/widgets/MultiScoreLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/widgets/GameNum.h"

namespace {

struct Digit {
    std::string image;
    engine::Vec2 position;
};

// The digits the counter shows, left to right.
std::vector<Digit> digitsOf(const MultiScoreLabel& label)
{
    std::vector<Digit> digits;
    // The label may hold children of other kinds; the cast yields null for those and they are left
    // out.
    for (const engine::RefPtr<engine::Node>& child : label.getChildren()) {
        if (auto* digit = dynamic_cast<GameNum*>(child.get())) {
            digits.push_back({digit->getImageName(), digit->getPosition()});
        }
    }
    // Sorted by x so the result does not depend on the order in which the label added its digits.
    std::sort(digits.begin(), digits.end(),
              [](const Digit& a, const Digit& b) { return a.position.x < b.position.x; });
    return digits;
}

std::string shown(const MultiScoreLabel& label)
{
    std::string text;
    for (const Digit& digit : digitsOf(label)) {
        // The cast drops any fraction of x. A score of ten reads "t1.png@40 t0.png@80 ", and the
        // trailing space is part of the expected strings.
        text += digit.image + "@" + std::to_string(static_cast<int>(digit.position.x)) + " ";
    }
    return text;
}

class MultiScoreLabelTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        label_ = MultiScoreLabel::create(gameContext());
        // A fatal failure in SetUp makes googletest skip the test body, so no test dereferences a
        // null label_.
        ASSERT_TRUE(label_);
    }

    void add(int times)
    {
        for (int i = 0; i < times; ++i) {
            label_->addScore();
        }
    }

    engine::RefPtr<MultiScoreLabel> label_;
};

TEST_F(MultiScoreLabelTest, StartsAtZeroOnTheScorePad)
{
    EXPECT_EQ(label_->getScore(), 0);
    EXPECT_EQ(label_->getImageName(), "game_scorepad.png");
    EXPECT_EQ(shown(*label_), "t0.png@60 ");
}

TEST_F(MultiScoreLabelTest, ShowsEachScoreUpToTen)
{
    struct Case {
        int adds;
        const char* expected;
    };
    const Case cases[] = {
        {1, "t1.png@60 "}, {4, "t4.png@60 "}, {9, "t9.png@60 "}, {10, "t1.png@40 t0.png@80 "},
    };
    for (const Case& c : cases) {
        // A new label per row makes each count start from zero instead of adding to the row
        // before.
        label_ = MultiScoreLabel::create(gameContext());
        add(c.adds);
        EXPECT_EQ(label_->getScore(), c.adds);
        EXPECT_EQ(shown(*label_), c.expected) << c.adds << " points";
    }
}

TEST_F(MultiScoreLabelTest, NeverGoesBelowZero)
{
    label_->subScore();
    EXPECT_EQ(label_->getScore(), 0);
    EXPECT_EQ(shown(*label_), "t0.png@60 ");
    // One point up from the floor must show 1; a hidden score of -1 would show 0 here.
    label_->addScore();
    EXPECT_EQ(shown(*label_), "t1.png@60 ");
}

TEST_F(MultiScoreLabelTest, LosingAPointRedrawsTheLowerScore)
{
    add(4);
    label_->addScore();
    label_->subScore();
    EXPECT_EQ(shown(*label_), "t4.png@60 ");
    label_->addScore();
    EXPECT_EQ(label_->getScore(), 5);
    EXPECT_EQ(shown(*label_), "t5.png@60 ");
}

TEST_F(MultiScoreLabelTest, StopsAtTheWinningScoreAndComesBackToOneDigit)
{
    // Two adds more than the ten that count. The surplus is dropped, not stored: one subScore then
    // shows 9, where a stored 12 would show 11.
    add(12);
    EXPECT_EQ(label_->getScore(), MultiScoreLabel::kWinningScore);
    EXPECT_EQ(shown(*label_), "t1.png@40 t0.png@80 ");
    label_->subScore();
    EXPECT_EQ(shown(*label_), "t9.png@60 ");
}

}  // namespace
