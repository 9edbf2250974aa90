#include "game/common/GC.h"

#include "engine/runtime/Director.h"

engine::Size GC::winsize() const
{
    return director_.getWinSize();
}

engine::Size GC::visible_size() const
{
    return director_.getVisibleSize();
}
