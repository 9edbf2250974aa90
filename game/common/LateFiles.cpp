#include "game/common/LateFiles.h"

#include "engine/platform/FileSystem.h"

bool LateFiles::notHereYet(const char* name) const
{
    return expected_ && !files_.isFileExist(name);
}
