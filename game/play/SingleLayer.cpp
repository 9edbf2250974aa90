/*
 * Plays the one-player game on top of BoardLayer's board cycle. setupBg puts up the countdown,
 * pause button, flash and result pad, and the first board starts the clock. For each board
 * initSprites draws the names and points, and createSprite turns one name into the twins and the
 * rest into the other creatures. Touches move the game on or change the time of the clock, which
 * is found by its tag. When the clock runs out, timeUp locks the board and has the result shown on
 * the pad.
 */
#include "game/play/SingleLayer.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/NodeProps.h"
#include "engine/scene/Sprite.h"
#include "game/common/GC.h"
#include "game/common/ImageManager.h"
#include "game/common/LayerTags.h"
#include "game/common/SoundManager.h"
#include "game/widgets/GameClock.h"
#include "game/widgets/PausePad.h"
#include "game/widgets/ScoreLabel.h"
#include "game/widgets/StartNum.h"

namespace {

constexpr int kPlayer = 1;
constexpr float kDesignHeight = 1280.0f;
constexpr int kGameSeconds = 30;
constexpr int kBonusSeconds = 5;
// Negative because GameClock::setTime adds its argument to the time left.
constexpr int kPenaltySeconds = -1;

// Twin numbers 1 to 123; the bonus pair has its own.
constexpr std::uint32_t kTargetIds = 123;
// Up to five creatures spin.
constexpr std::uint32_t kSpinnerLimit = 6;
constexpr float kTwinWonScale = 1.0f;
constexpr int kBonusEvery = 5;
constexpr const char* kBonusPicture = "game_time.png";

constexpr float kNextBoardDelay = 0.4f;

constexpr const char* kPauseButtonPicture = "game_bt_menu.png";
constexpr float kPauseButtonX = 89.0f;
constexpr float kPauseButtonTop = 1201.0f;
constexpr int kPauseButtonZ = 0;
// Over the board, under the furniture.
constexpr int kEndDimmerZ = 1;
constexpr const char* kPlusPicture = "game_plus5.png";
constexpr float kWarningScale = 1000.0f;
constexpr float kWarningFadeSeconds = 0.9f;

constexpr float kTextScale = 3.0f;
constexpr float kTextRise = 300.0f;
constexpr float kTextRiseSeconds = 0.8f;
constexpr float kTextFlySeconds = 0.6f;
constexpr float kTextFadeSeconds = 0.1f;

constexpr const char* kTimeSound = "addtime.wav";


// A wrong touch while the next board is on its way still costs a second; go waits for the whole pad.
constexpr BoardPhases kLockedIn{BoardPhase::Countdown, BoardPhase::Paused, BoardPhase::Resuming, BoardPhase::Over};
// Pausing is allowed during the wait for the next board as well as during play.
constexpr BoardPhases kPausableIn{BoardPhase::Playing, BoardPhase::Advancing};

}  // namespace

SingleLayer::SingleLayer(GameContext& game)
    : BoardLayer(Rules{kTargetIds, kSpinnerLimit, kTwinWonScale, kLockedIn, kPausableIn, false, true}, game)
{
}

engine::RefPtr<SingleLayer> SingleLayer::create(GameContext& game)
{
    return make(new SingleLayer(game));
}

// Integer division adds a picture every second stage: stages 0 and 1 give 3, stages 2 and 3 give
// 4, and stage 10 gives 8. The fixed steps then hold 8 up to stage 13 and 9 from stage 14 on. The
// count includes both twins.
int SingleLayer::pictureCountForStage(int stage)
{
    if (stage >= 14) {
        return 9;
    }
    if (stage >= 11) {
        return 8;
    }
    return (stage + 2) / 2 + 2;
}

// The one seat is the whole screen; its twins fly to the middle.
std::vector<BoardLayer::SeatLayout> SingleLayer::seatLayouts() const
{
    return {{
        .centre = {winSize().width / 2.0f, winSize().height / 2.0f},
        .ownPlacement = &SeaSprite::initWithName,
        .twinPlacement = &SeaSprite::initWithName,
    }};
}

// The result pad and the flash are made here, ahead of need; timeUp and tick5 later find them by
// tag.
void SingleLayer::setupBg()
{
    engine::RefPtr<ScoreLabel> resultPad = ScoreLabel::create(game());
    resultPad->setOnNext([&home = game().home()] { home.goHome(); });
    addChild(resultPad, resultPad->getLocalZOrder(), LayerTags::kResultPad);
    addStartNum();
    armFirstBoard();
    // The button keeps its distance from the top edge: in a window 1400 high its y is 1400 - 1280
    // + 1201 = 1321, which is 79 below the top, as in the design.
    addPauseButton(kPauseButtonPicture, {kPauseButtonX, winSize().height - kDesignHeight + kPauseButtonTop},
                   kPauseButtonZ);
    addPauseFurniture(kPlusPicture);
    addWarningFlash();
    setTouchEnabled(true);
}

void SingleLayer::addStartNum()
{
    // A reference to the seat's own slot, so the assignment below leaves the seat holding the
    // number too.
    engine::RefPtr<StartNum>& startNum = seat(kPlayer)->startNum;
    startNum = StartNum::create(game());
    addChild(startNum, startNum->getLocalZOrder());
    startNum->begin();
}

void SingleLayer::addWarningFlash()
{
    engine::RefPtr<engine::Sprite> flash = engine::Sprite::create(game().images().frameForImageName("red.png"));
    flash->setPosition(winSize().width / 2.0f, winSize().height / 2.0f);
    flash->setScale(kWarningScale);
    // Invisible until tick5 fades it in and out.
    flash->setOpacity(0);
    addChild(flash, LayerTags::kFurnitureZ, LayerTags::kWarningFlash);
}

void SingleLayer::initSprites()
{
    bonusTaken_ = false;
    const int count = pictureCountForStage(getStage());
    NameList drawn = game().content().createNameWithNum(count);
    // The twins share one name, so a board needs one name fewer than it has pictures. At stage 2
    // the count is 4: three names are kept, one is placed twice and the other two once. The points
    // are still asked for with the full count.
    if (static_cast<int>(drawn.size()) > count - 1) {
        drawn.resize(count - 1);
    }
    Seat& mine = *seat(kPlayer);
    mine.names = std::move(drawn);
    mine.points = game().content().createSingleWithNum(count);
}

void SingleLayer::createSprite(float)
{
    // Stage 0 is the first board, so the clock is made once and the time runs on across the later
    // boards.
    if (getStage() == 0) {
        startTick();
    }
    drawTargetId();
    if (isBonusBoard()) {
        // Replaces the number just drawn, so it has to follow the draw. judgeTouch knows the bonus
        // pair by this number.
        setTargetId(kBonusId);
    }
    addTwins();
    addOthers();
    spinSomeCreatures();
}

// With kBonusEvery at 5 the bonus boards are stages 4, 9, 14 and so on: (4 + 1) % 5 is 0, which
// makes the fifth board the first of them. The test for stage 0 would matter only if kBonusEvery
// were 1.
bool SingleLayer::isBonusBoard() const
{
    return getStage() != 0 && (getStage() + 1) % kBonusEvery == 0;
}

void SingleLayer::addTwins()
{
    NameList& names = seat(kPlayer)->names;
    std::string twin;
    if (isBonusBoard()) {
        twin = kBonusPicture;
        // The two clock items take the place of a twin pair, so one name has to go to keep the
        // total. With 5 pictures, 4 names become 3, plus the two items.
        if (!names.empty()) {
            names.pop_back();
        }
    } else {
        // With an empty list there is nothing to pick from or erase, so the board goes on without
        // twins.
        if (names.empty()) {
            engine::Log::write("SingleLayer: no creature names for this board; it has no twins");
            return;
        }
        const auto chosen = names.begin() + game().random().below(static_cast<std::uint32_t>(names.size()));
        // Copied before the erase, which ends the life of the string that chosen points at. Taking
        // the name out of the list keeps addOthers from placing it a third time.
        twin = *chosen;
        names.erase(chosen);
    }
    addTwinCopy(kPlayer, twin);
    addTwinCopy(kPlayer, twin);
}

void SingleLayer::addOthers()
{
    for (const std::string& name : seat(kPlayer)->names) {
        addOwnCreature(kPlayer, name);
    }
}

void SingleLayer::startTick()
{
    engine::Log::info("start tick");
    engine::RefPtr<GameClock> gameClock = GameClock::create(game());
    gameClock->setOnWarning([this] { tick5(); });
    gameClock->setOnTimeUp([this] { timeUp(); });
    // A new clock stands at zero and setTime adds, so this gives it 300 tenths.
    gameClock->setTime(kGameSeconds);
    addChild(gameClock, gameClock->getLocalZOrder(), LayerTags::kClock);
    gameClock->start();
}

void SingleLayer::celebrate(int player)
{
    if (const Seat* mine = seat(player)) {
        sendTwinsTo(mine->layout.centre, [this, player] { particle(player); });
    }
}

void SingleLayer::followWithNextBoard()
{
    // Clearing has to come before building, or the new creatures would go with the old ones.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kNextBoardDelay),
        engine::CallFunc::create([this] { clearSprites(); }),
        engine::CallFunc::create([this] { setupSprites(); }),
    }));
}

bool SingleLayer::takesTouches() const
{
    const GameClock* gameClock = clock();
    return gameClock && gameClock->getTime() > 0.0f && BoardLayer::takesTouches();
}

void SingleLayer::judgeTouch(SeaSprite& creature, const engine::Vec2& p)
{
    // The creature's number is read after this call, so judging a touch must leave the creature
    // alive.
    BoardLayer::judgeTouch(creature, p);
    // Both items of the bonus pair carry kBonusId; the flag lets only the first touch add time.
    // initSprites clears it for the next board.
    if (creature.getID() == kBonusId && !bonusTaken_) {
        bonusTaken_ = true;
        addTime(p.x, p.y);
    }
}

void SingleLayer::twinTouched(const engine::Vec2&)
{
    nextStage(kPlayer);
}

void SingleLayer::wrongTouched(const engine::Vec2& p)
{
    subTime(p.x, p.y);
}

void SingleLayer::addTime(float x, float y)
{
    if (GameClock* gameClock = clock()) {
        gameClock->setTime(kBonusSeconds);
        flyIntoClock(plusText(), x, y);
    }
}

void SingleLayer::subTime(float x, float y)
{
    if (GameClock* gameClock = clock()) {
        // This can take the time below zero: 6 tenths less 10 leaves -4. The clock then shows
        // 00.0, takesTouches refuses further touches, and the next tick ends the game.
        gameClock->setTime(kPenaltySeconds);
        flyIntoClock(minusText(), x, y);
    }
}

// The text rises from the touch point, then flies into the clock and vanishes: 1.5 s in all.
void SingleLayer::flyIntoClock(engine::Sprite& text, float x, float y)
{
    text.setPosition(x, y);
    text.setVisible(true);
    // The first two steps take no time and undo the previous flight, which left the text faded out
    // at scale 1. The target is read from clock() without a test, so callers must have found a
    // clock first, as addTime and subTime do.
    text.runAction(engine::Sequence::create({
        engine::FadeIn::create(0.0f),
        engine::ScaleTo::create(0.0f, kTextScale),
        engine::MoveBy::create(kTextRiseSeconds, {0.0f, kTextRise}),
        engine::Spawn::create({
            engine::EaseBackOut::create(engine::MoveTo::create(kTextFlySeconds, clock()->getPosition())),
            engine::ScaleTo::create(kTextFlySeconds, 1.0f),
        }),
        engine::FadeOut::create(kTextFadeSeconds),
    }));
    game().sounds().playEffect(kTimeSound);
}

// The clock calls this on whole seconds from 5 down to 1. A flash fades within 0.9 s, so it is
// over before the next one is due.
void SingleLayer::tick5()
{
    if (engine::Node* flash = getChildByTag(LayerTags::kWarningFlash)) {
        flash->runAction(engine::Sequence::create({
            engine::FadeIn::create(0.0f),
            engine::FadeOut::create(kWarningFadeSeconds),
        }));
    }
}

void SingleLayer::timeUp()
{
    // Read before endGame, so the stage recorded is the one reached when the time ran out.
    const int stage = getStage();
    endGame();
    const engine::Size window = game().gc().winsize();
    addChild(engine::ColorLayer::create(LayerTags::kDimmerColour, window.width, window.height), kEndDimmerZ,
             LayerTags::kDimmer);
    // The pad drops once the result is judged, which another tab's game may hold up for a frame.
    engine::RefPtr<ScoreLabel> pad(dynamic_cast<ScoreLabel*>(getChildByTag(LayerTags::kResultPad)));
    // The answer may come later, so the callback shares ownership of the pad and uses nothing of
    // this layer.
    game().progress().recordOnePlayerGame(stage, [pad](const Progress::OnePlayerResult& result) {
        if (pad) {
            pad->showResult(result.score, result.best, result.newBest);
        }
    });
    // The pad's one button leads home.
    game().home().getReady();
}

bool SingleLayer::canPause() const
{
    return BoardLayer::canPause() && !isTimeUp();
}

void SingleLayer::holdPlay()
{
    if (GameClock* gameClock = clock()) {
        gameClock->pause();
    }
}

void SingleLayer::releasePlay()
{
    if (GameClock* gameClock = clock()) {
        gameClock->resume();
    }
}

// The pad shrinks away before the game runs again.
BoardLayer::Steps SingleLayer::afterGoPulse(PausePad& pad)
{
    // The steps run after this method has returned and hold only a plain pointer, so the pad must
    // still exist when the first one runs. The wait after it gives the pad time to leave before
    // resumeCallback.
    PausePad* leaving = &pad;
    return {
        engine::CallFunc::create([leaving] { leaving->disAppear(); }),
        engine::DelayTime::create(kPadLeaveSeconds),
        engine::CallFunc::create([this] { resumeCallback(); }),
    };
}

// Null until startTick has added the clock, so callers test the result.
GameClock* SingleLayer::clock() const
{
    return dynamic_cast<GameClock*>(getChildByTag(LayerTags::kClock));
}

// The time is tested as well as the flag because a penalty can empty the clock before the tick
// that marks it ended.
bool SingleLayer::isTimeUp() const
{
    const GameClock* gameClock = clock();
    return gameClock && (gameClock->isEnded() || gameClock->getTime() <= 0.0f);
}

std::string SingleLayer::getTypeName() const
{
    return "SingleLayer";
}

void SingleLayer::describeProps(engine::NodeProps& props) const
{
    BoardLayer::describeProps(props);
    props.set("bonusTaken", bonusTaken_);
}
