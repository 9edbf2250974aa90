#include "game/common/HomeRoute.h"

#include <utility>

#include "engine/core/Log.h"

void HomeRoute::install(std::function<void()> goHome)
{
    way_ = std::move(goHome);
}

void HomeRoute::installGetReady(std::function<void()> getReady)
{
    getReady_ = std::move(getReady);
}

void HomeRoute::getReady() const
{
    if (getReady_) {
        getReady_();
    }
}

void HomeRoute::goHome() const
{
    if (!way_) {
        engine::Log::write("HomeRoute: no way home installed; the game stays");
        return;
    }
    // A copy: going home may install another way while this one runs.
    const std::function<void()> way = way_;
    way();
}
