#include "game/common/LateFiles.h"

#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"

namespace {

bool expectedLater = false;

}  // namespace

void LateFiles::expect(bool expected)
{
    expectedLater = expected;
}

bool LateFiles::notHereYet(const char* name)
{
    return expectedLater && !engine::EngineContext::current().files().isFileExist(name);
}
