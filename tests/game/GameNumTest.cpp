#include "game/widgets/GameNum.h"

#include <gtest/gtest.h>

#include <string>

#include "SingleLayerFixture.h"

namespace {

struct ChangeCase {
    const char* name;
    int num;
    const char* picture;
    int value;
    const char* shows;
};

class GameNumTest : public SingleLayerFixture, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(GameNumTest, ChangeNumSkipsTheRememberedNumberAndElseShowsThePicture)
{
    const ChangeCase& row = GetParam();
    engine::RefPtr<GameNum> digit = GameNum::create(gameContext());
    ASSERT_TRUE(digit);
    EXPECT_EQ(digit->getImageName(), "");
    EXPECT_EQ(digit->getContentSize(), engine::Size());
    digit->setNum(100);
    digit->changeNum("tpoint", -1);
    digit->setNum(row.num);
    EXPECT_EQ(digit->getImageName(), "tpoint.png");

    digit->changeNum(row.picture, row.value);
    EXPECT_EQ(digit->getImageName(), row.shows);
    EXPECT_EQ(digit->getNum(), row.num);
}

INSTANTIATE_TEST_SUITE_P(Pictures, GameNumTest,
                         ::testing::Values(ChangeCase{"SameTDigit", 5, "t5", -1, "tpoint.png"},
                                           ChangeCase{"SameBDigit", 5, "b5", -1, "tpoint.png"},
                                           ChangeCase{"OtherTDigit", 100, "t5", -1, "t5.png"},
                                           ChangeCase{"ValueWinsOverName", 100, "x", 3, "t3.png"},
                                           ChangeCase{"BDigitByName", 100, "b7", -1, "b7.png"},
                                           ChangeCase{"BNameWithDigitValue", 100, "b7", 7, "t7.png"}),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

}  // namespace
