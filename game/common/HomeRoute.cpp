#include "game/common/HomeRoute.h"

#include <utility>

#include "engine/core/Log.h"

namespace {

std::function<void()>& installedWay()
{
    static std::function<void()> way;
    return way;
}

}  // namespace

void HomeRoute::install(std::function<void()> goHome)
{
    installedWay() = std::move(goHome);
}

void HomeRoute::goHome()
{
    if (!installedWay()) {
        engine::Log::write("HomeRoute: no way home installed; the game stays");
        return;
    }
    installedWay()();
}
