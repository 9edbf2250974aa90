#include "engine/platform/WindowIcon.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Icon themes go up to 512; anything past this is not an icon.
constexpr int kLargestIconSide = 1024;

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// In ARGB8888, the order _NET_WM_ICON keeps its pixels in.
SurfacePtr decodeIcon(std::span<const unsigned char> png)
{
    SDL_RWops* stream = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    if (!stream || !IMG_isPNG(stream)) {
        if (stream) {
            SDL_RWclose(stream);
        }
        Log::write("WindowIcon: an icon of %zu bytes is not a PNG", png.size());
        return SurfacePtr(nullptr, SDL_FreeSurface);
    }
    SurfacePtr decoded(IMG_LoadPNG_RW(stream), SDL_FreeSurface);
    SDL_RWclose(stream);
    if (!decoded || decoded->w > kLargestIconSide || decoded->h > kLargestIconSide) {
        Log::write("WindowIcon: an icon of %zu bytes does not decode to an icon (%s)", png.size(),
                   decoded ? "too large" : IMG_GetError());
        return SurfacePtr(nullptr, SDL_FreeSurface);
    }
    return SurfacePtr(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
}

#if defined(SDL_VIDEO_DRIVER_X11) && defined(TIDEPOOL_HAVE_X11)
// _NET_WM_ICON: width, height, then the pixels, for each size; one CARDINAL is a long to Xlib.
void offerEverySizeToX11(SDL_Window* window, const std::vector<SurfacePtr>& icons)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    std::vector<unsigned long> property;
    for (const SurfacePtr& icon : icons) {
        property.push_back(static_cast<unsigned long>(icon->w));
        property.push_back(static_cast<unsigned long>(icon->h));
        for (int y = 0; y < icon->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(icon->pixels) + y * icon->pitch);
            property.insert(property.end(), row, row + icon->w);
        }
    }
    Display* display = info.info.x11.display;
    const Atom netWmIcon = XInternAtom(display, "_NET_WM_ICON", False);
    XChangeProperty(display, info.info.x11.window, netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(property.data()), static_cast<int>(property.size()));
    XFlush(display);
}
#else
void offerEverySizeToX11(SDL_Window*, const std::vector<SurfacePtr>&) {}
#endif

}  // namespace

void WindowIcon::apply(SDL_Window* window, const std::vector<std::span<const unsigned char>>& pngs)
{
    std::vector<SurfacePtr> icons;
    for (std::span<const unsigned char> png : pngs) {
        if (SurfacePtr icon = decodeIcon(png)) {
            icons.push_back(std::move(icon));
        }
    }
    if (icons.empty()) {
        return;
    }
    const auto largest = std::max_element(icons.begin(), icons.end(),
                                          [](const SurfacePtr& a, const SurfacePtr& b) { return a->w < b->w; });
    SDL_SetWindowIcon(window, largest->get());
    // After SDL's own, which names the one size.
    offerEverySizeToX11(window, icons);
}

}  // namespace engine
