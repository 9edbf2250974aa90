#include "game/common/GC.h"

#include "engine/platform/EngineContext.h"
#include "engine/runtime/Director.h"

engine::Size GC::winsize()
{
    return engine::EngineContext::current().director().getWinSize();
}

engine::Size GC::visible_size()
{
    return engine::EngineContext::current().director().getVisibleSize();
}
