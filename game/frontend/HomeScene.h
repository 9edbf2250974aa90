#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/context/GameContext.h"
#include "game/context/HomeMenu.h"
#include "game/frontend/BallBtn.h"

// The home menu between games: the last and best one-player stage, four mode bubbles, a sound
// switch that shows the sound setting and drifting bubbles. A mode bubble press starts that mode's
// game after its leaving animation, with a fade through near-black.
class HomeScene : public engine::Layer, public HomeMenu {
public:
    // A new scene whose only child is a new home layer; null when the layer cannot be built.
    static engine::RefPtr<engine::Scene> createScene(GameContext& game);
    static engine::RefPtr<HomeScene> create(GameContext& game);
    // Starts making ready, off the frame, the one picture the menu's first frame waits for: the
    // background, which hides everything under it. The rest are made as the menu is built and
    // show from a frame later at worst; made ahead, they would only wait in memory.
    static void getFirstFrameReady(GameContext& game);

    // The single press handler of the mode bubbles (tags 0 to 3) and the sound switch (tag 4).
    void btnCallback(engine::Ref* sender);

    bool isStartPressed() const { return startPressed_; }
    bool isSoundOn() const { return soundOn_; }
    // The home's music, looping; also once it arrives after the menu came up (the browser's build).
    void playMusic() override;
    void holdStart(bool hold) override;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    std::string getTypeName() const override { return "HomeScene"; }
    void describeProps(engine::NodeProps& props) const override;

    static constexpr int kBestPadTag = 123;
    static constexpr int kSoundSwitchTag = 4;
    // The mode starts this long after its bubble was pressed: the bubble's leaving animation.
    static constexpr float kStartDelay = BallBtn::kLeaveSeconds;
    static constexpr float kFadeSeconds = 1.0f;

private:
    explicit HomeScene(GameContext& game);
    bool init() override;
    void initData();
    void setupNodes();

    void addBackground();
    void addBubbles(float shift);
    void addLogo(float shift);
    void addBestPad(float shift);
    void addDigits(engine::Node* pad, int number, float hundredsX);
    void addSoundSwitch();
    void addParticles();

    void pressBubble(int tag);
    void sendPadAway();
    void switchSound();
    void startMode(int players);

    GameContext& game_;
    bool startPressed_ = false;
    bool soundOn_ = true;
};
