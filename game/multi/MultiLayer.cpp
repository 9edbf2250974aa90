/*
 * Runs the part of a board that the duel and the corner games share: it builds lines, countdowns
 * and counters from the seats' layouts, deals names, and turns touches into points through
 * playerAt. A won board is followed by timed steps on the layer's own actions: the point is
 * counted, every player is checked, and the next board is set up unless checkWin has found a
 * winner and cancelled it. A subclass must give each seat its countdown and counter before
 * touches, checks or pauses reach them, as most uses here do not test for null.
 */
#include "game/multi/MultiLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBounceOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/EngineContext.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Sprite.h"
#include "game/common/Celebration.h"
#include "game/common/ImageManager.h"
#include "game/common/LayerTags.h"
#include "game/common/SoundManager.h"
#include "game/widgets/MultiScoreLabel.h"
#include "game/widgets/PausePad.h"
#include "game/widgets/StartNum.h"
#include "game/widgets/WinnerPad.h"

namespace {

constexpr const char* kLinePicture = "game_line.png";
constexpr const char* kPauseButtonPicture = "game_bt_paused.png";
constexpr const char* kPlusPicture = "game_text_add.png";
constexpr const char* kWinSound = "win.wav";
constexpr const char* kPauseSound = "pause.wav";

// The dashed lines are 15-point dashes; the horizontal one spans the 800-point width.
constexpr float kDashSpacing = 15.0f;
// The dashes sit at 0, 15, 30 and so on up to 54 * 15 = 810, just past the right edge.
constexpr int kHorizontalDashes = 55;
constexpr float kVerticalLineX = 400.0f;
constexpr float kPauseButtonX = 400.0f;
constexpr int kPauseButtonZ = 1;

// A won board: twins fly, the point counts, the board goes, then the next one comes.
constexpr float kScoreDelay = 0.3f;
// The three delays must stay in this order. A check before the point at 0.3 s would miss the
// winning score, and a next board before the check at 0.4 s could no longer be cancelled.
constexpr float kWinCheckDelay = 0.4f;
constexpr float kNextBoardDelay = 0.5f;

constexpr float kTextGrowScale = 2.0f;
constexpr float kTextLegSeconds = 0.5f;

constexpr float kPadDropSeconds = 1.0f;
constexpr const char* kWinnerConfetti = "winner_pao.plist";
// The confetti bursts as the dropping pad first lands: a bounce-out touches down at 1 / 2.75 of its time.
constexpr float kConfettiDelaySeconds = kPadDropSeconds / 2.75f;

constexpr std::uint32_t kTargetIdCount = 124;
// Up to seven creatures spin.
constexpr std::uint32_t kSpinnerLimit = 8;

// The layer takes touches only while a board is in play, so only the pause locks the board; a game
// may be paused at any time but while the pad is up or on its way out, and go counts at once.
constexpr BoardPhases kLockedIn{BoardPhase::Paused, BoardPhase::Resuming};
constexpr BoardPhases kPausableIn{BoardPhase::Countdown, BoardPhase::Playing, BoardPhase::Advancing, BoardPhase::Over};

}  // namespace

// BoardLayer::Rules has to be spelled out, since plain Rules means this class's own struct here.
// The base gets only twinWonScale from it; rules_ keeps the whole for boardSize and holdPlay.
MultiLayer::MultiLayer(const Rules& rules, GameContext& game, NewGame newGame)
    : BoardLayer(BoardLayer::Rules{kTargetIdCount, kSpinnerLimit, rules.twinWonScale, kLockedIn, kPausableIn, true, false},
                 game),
      rules_(rules),
      newGame_(std::move(newGame))
{
}

MultiScoreLabel* MultiLayer::getScoreLabel(int player) const
{
    const Seat* owner = seat(player);
    return owner ? owner->score.get() : nullptr;
}

// For two players with at most 5 each, stage 1 gives 2 * min(3, 5) = 6, and from stage 3 on it
// stays at 10. The result is a multiple of the player count, so the games can divide it evenly
// among the regions.
int MultiLayer::boardSize() const
{
    return playerCount() * std::min(getStage() + 2, rules_.maxPerRegion);
}

void MultiLayer::addHorizontalLine()
{
    for (int i = 0; i < kHorizontalDashes; ++i) {
        engine::RefPtr<engine::Sprite> dash = engine::Sprite::create(game().images().frameForImageName(kLinePicture));
        dash->setPosition(kDashSpacing * static_cast<float>(i), winSize().height / 2.0f);
        addChild(dash);
    }
}

void MultiLayer::addVerticalLine()
{
    // The extra 1 counts the dash at y = 0. A height of 1280 gives floor(85.33 + 1) = 86 dashes,
    // the last at 85 * 15 = 1275, so the line ends less than one spacing from the top.
    const int dashes = static_cast<int>(std::floor(winSize().height / kDashSpacing + 1.0f));
    for (int i = 0; i < dashes; ++i) {
        engine::RefPtr<engine::Sprite> dash = engine::Sprite::create(game().images().frameForImageName(kLinePicture));
        dash->setPosition(kVerticalLineX, kDashSpacing * static_cast<float>(i));
        dash->setRotation(90.0f);
        addChild(dash);
    }
}

void MultiLayer::addPauseButton()
{
    BoardLayer::addPauseButton(kPauseButtonPicture, {kPauseButtonX, winSize().height / 2.0f}, kPauseButtonZ);
}

void MultiLayer::addStartNum(int player)
{
    // The seat is used unchecked, so the player must have one; TripleLayer asks for the
    // upper-right seat only with four players.
    Seat& owner = *seat(player);
    owner.startNum = StartNum::create(game());
    owner.startNum->setPosition(owner.layout.countdownSpot);
    owner.startNum->setRotation(owner.layout.countdownTurn);
    addChild(owner.startNum);
}

void MultiLayer::beginStartNum(int player)
{
    seat(player)->startNum->begin();
}

void MultiLayer::addScore(int player)
{
    Seat& owner = *seat(player);
    owner.score = MultiScoreLabel::create(game());
    owner.score->setPosition(owner.layout.counterSpot);
    owner.score->setRotation(owner.layout.counterTurn);
    addChild(owner.score);
}

void MultiLayer::addPauseFurniture()
{
    BoardLayer::addPauseFurniture(kPlusPicture);
}

void MultiLayer::dealNames(const NameList& names, int n, const std::vector<int>& dealOrder)
{
    // The inner max keeps an n below 1 from wrapping round to a huge unsigned count. A catalogue
    // that returns too few names simply deals fewer.
    const std::size_t dealt = std::min(names.size(), static_cast<std::size_t>(std::max(n - 1, 0)));
    for (std::size_t i = 0; i < dealt; ++i) {
        // Starting at i + 1 gives the first name to dealOrder[1], so that seat is the last to be
        // left empty. Both games put there the seat from which they take the twin.
        seat(dealOrder[(i + 1) % dealOrder.size()])->names.push_back(names[i]);
    }
}

void MultiLayer::twinTouched(const engine::Vec2& p)
{
    // A twin touched outside every region, such as on a dividing line in the corner games, scores
    // for nobody and leaves the board in play, though the +1 below still flies.
    if (const int player = playerAt(p); player != 0) {
        nextStage(player);
    }
    add(p);
}

void MultiLayer::wrongTouched(const engine::Vec2& p)
{
    sub(p);
}

void MultiLayer::celebrate(int player)
{
    Seat* winner = seat(player);
    if (!winner) {
        return;
    }
    // The counted reference is captured by the callback, so the counter stays alive until the
    // delayed point is added.
    engine::RefPtr<MultiScoreLabel> score = winner->score;
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kScoreDelay),
        engine::CallFunc::create([score] { score->addScore(); }),
        engine::CallFunc::create([this, player] { particle(player); }),
    }));
    // The twins set off at once, while the sequence above is still waiting out its delay.
    sendTwinsTo(winner->layout.centre, nullptr);
}

void MultiLayer::followWithNextBoard()
{
    // One check for each player, not just for the one who touched the twin; each is an action of
    // its own with the same delay.
    for (int checked = 1; checked <= playerCount(); ++checked) {
        runAction(engine::Sequence::create({
            engine::DelayTime::create(kWinCheckDelay),
            engine::CallFunc::create([this, checked] { checkWin(checked); }),
        }));
    }
    engine::RefPtr<engine::Sequence> nextBoard = engine::Sequence::create({
        engine::DelayTime::create(kNextBoardDelay),
        engine::CallFunc::create([this] { setupSprites(); }),
    });
    // The tag is how checkWin finds this action to stop it.
    nextBoard->setTag(LayerTags::kNextBoardAction);
    runAction(nextBoard);
}

void MultiLayer::add(const engine::Vec2& p)
{
    flyText(plusText(), p);
}

void MultiLayer::sub(const engine::Vec2& p)
{
    // Outside every region nobody loses a point, but the -1 still flies.
    if (Seat* loser = seat(playerAt(p))) {
        loser->score->subScore();
    }
    flyText(minusText(), p);
}

// Outside every region the text stays where it is put and keeps its last turn.
void MultiLayer::flyText(engine::Sprite& text, const engine::Vec2& p)
{
    engine::Vec2 drift;
    if (const Seat* owner = seat(playerAt(p))) {
        drift = owner->layout.textDrift;
        text.setRotation(owner->layout.textTurn);
    }
    text.setPosition(p);
    text.setVisible(true);
    // The two zero-second steps bring the text back to full opacity and double size, because the
    // last flight left it faded out and at scale 0. The drift is then run twice, so a drift of 150
    // carries the text 300 points in one second, shrinking and fading over the second half.
    text.runAction(engine::Sequence::create({
        engine::FadeIn::create(0.0f),
        engine::ScaleTo::create(0.0f, kTextGrowScale),
        engine::MoveBy::create(kTextLegSeconds, drift),
        engine::Spawn::create({
            engine::ScaleTo::create(kTextLegSeconds, 0.0f),
            engine::FadeOut::create(kTextLegSeconds),
            engine::MoveBy::create(kTextLegSeconds, drift),
        }),
    }));
}

void MultiLayer::checkWin(int player)
{
    // This comes before the score test, so the board is cleared even when this player has not won.
    clearSprites();
    const Seat* owner = seat(player);
    if (!owner || owner->score->getScore() != MultiScoreLabel::kWinningScore) {
        return;
    }
    // Without this the waiting action would still call setupSprites a tenth of a second later and
    // bring a new board into the finished game.
    stopActionByTag(LayerTags::kNextBoardAction);
    endGame();
    showWinnerPad(owner->layout);
    engine::AudioEngine* audio = &game().engine().audio();
    if (owner->layout.winStopsMusic) {
        audio->stopBackgroundMusic();
    }
    if (owner->layout.winPausesMusic) {
        audio->pauseBackgroundMusic();
    }
    // The effects are started in one go, not one after another; a count of 0 leaves the win
    // without a fanfare.
    for (int i = 0; i < owner->layout.winSounds; ++i) {
        game().sounds().playEffect(kWinSound);
    }
}

void MultiLayer::showWinnerPad(const SeatLayout& layout)
{
    engine::RefPtr<WinnerPad> pad = WinnerPad::create(game());
    pad->setPosition(layout.padStart);
    pad->setRotation(layout.padTurn);
    // The pad is a child of this layer and holds this callback, so capturing a counted reference
    // instead of plain this would make a cycle that keeps both alive.
    pad->setOnNext([this] { resetCallback(); });
    addChild(pad);
    pad->runAction(engine::EaseBounceOut::create(engine::MoveBy::create(kPadDropSeconds, layout.padMove)));
    // The resting place and turn are copied out because the confetti callback runs about 0.36 s
    // later, when this call's layout reference is out of scope.
    const engine::Vec2 rest = layout.padStart + layout.padMove;
    const float turn = layout.padTurn;
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kConfettiDelaySeconds),
        engine::CallFunc::create([this, rest, turn] { throwConfetti(rest, turn); }),
    }));
}

// Turned like the winner's pad, the confetti falls towards the winner's edge.
void MultiLayer::throwConfetti(const engine::Vec2& spot, float turn)
{
    engine::RefPtr<engine::ParticleEmitter> confetti =
        engine::ParticleEmitter::createOneOff(&game().engine().particles(), kWinnerConfetti, kCelebrationMostSeconds);
    // Without an emitter the win simply goes on without confetti.
    if (!confetti) {
        return;
    }
    confetti->setPosition(spot);
    confetti->setRotation(turn);
    addChild(confetti, LayerTags::kCelebrationZ);
}

void MultiLayer::resetCallback()
{
    // Leaving the scene would otherwise free this layer while its own button is still being handled.
    const engine::RefPtr<MultiLayer> keepAlive(this);
    // Checked before anything is removed, so when no new game can start the present layer stays
    // where it is.
    if (!newGame_ || !getParent()) {
        engine::Log::write("%s: no game scene to start a new game on", getTypeName().c_str());
        return;
    }
    // With a local copy, the call below does not depend on what the removal does to this layer's
    // members.
    const NewGame newGame = newGame_;
    removeFromParent();
    newGame();
    // Stopping must come before the pause sound, or it would cut that sound off too; coming after
    // newGame(), it also silences effects started there.
    game().engine().audio().stopAllEffects();
    game().sounds().playEffect(kPauseSound);
}

// Only the layer's own actions and timer stop; creatures, texts and effects play on.
void MultiLayer::holdPlay()
{
    // The countdowns are paused one by one because the layer's own pause() does not reach its
    // children. Every seat must have its StartNum by now.
    for (Seat& each : seats()) {
        each.startNum->pause();
    }
    pause();
    if (rules_.pauseStopsEffects) {
        game().engine().audio().stopAllEffects();
    }
}

void MultiLayer::releasePlay()
{
    // There may be no pad, and the game must still be released in that case. The rest mirrors
    // holdPlay, except that effects stopped there are not started again.
    if (PausePad* pad = pausePad()) {
        pad->disAppear();
    }
    for (Seat& each : seats()) {
        each.startNum->resume();
    }
    resume();
}

// The game runs again at once; the pad shrinks away meanwhile, and no pause comes before it has.
BoardLayer::Steps MultiLayer::afterGoPulse(PausePad&)
{
    return {engine::CallFunc::create([this] { resumeCallback(); })};
}
