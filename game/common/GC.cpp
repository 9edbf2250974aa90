#include "game/common/GC.h"

#include "engine/runtime/Director.h"

engine::Size GC::winsize()
{
    return engine::Director::getInstance()->getWinSize();
}

engine::Size GC::visible_size()
{
    return engine::Director::getInstance()->getVisibleSize();
}
