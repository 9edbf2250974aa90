/*
 * Lists the built-in icon pictures as views, copying no picture bytes.
 */
#include "app/GameIcon.h"

#include <iterator>

namespace {

#include "GameIconPngs.inc"

}  // namespace

std::vector<std::span<const unsigned char>> GameIcon::pngs()
{
    return {std::begin(kGameIconPngs), std::end(kGameIconPngs)};
}
