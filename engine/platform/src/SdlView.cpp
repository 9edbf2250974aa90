#include "engine/platform/SdlView.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/ViewGeometry.h"
#include "engine/platform/WindowIcon.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TouchDispatcher.h"

namespace engine {
namespace {

constexpr float kDesignWidth = 800.0f;
constexpr int kMouseTouchId = 0;
constexpr int kFirstFingerTouchId = 1;
constexpr Uint32 kFramePixelFormat = SDL_PIXELFORMAT_ARGB8888;

using TouchPhase = SdlView::TouchPhase;

void queueOn(TouchDispatcher* touches, TouchPhase phase, int id, const Vec2& point)
{
    switch (phase) {
    case TouchPhase::Began:
        touches->queueTouchBegan(id, point);
        break;
    case TouchPhase::Moved:
        touches->queueTouchMoved(id, point);
        break;
    case TouchPhase::Ended:
        touches->queueTouchEnded(id, point);
        break;
    case TouchPhase::Cancelled:
        touches->queueTouchCancelled(id, point);
        break;
    }
}

// The app's GL attributes, for the accelerated renderer's context.
void applyContextAttributes(const GLView::ContextAttributes& attributes)
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencilBits);
}

}  // namespace

struct SdlView::Impl {
    SDL_Window* window = nullptr;
    SDL_Surface* target = nullptr;
    int headlessWidth = 0;
    int headlessHeight = 0;
    std::unique_ptr<Renderer> renderer;
    ViewGeometry viewGeometry;
    bool ownsVideo = false;
    Size designSize;
    Color3B letterboxColor = Color3B::black();
    bool closeRequested = false;
    bool inBackground = false;
    std::deque<LifecycleEvent> lifecycle;
    bool mouseDown = false;
    std::map<SDL_FingerID, int> fingers;
    // A window's back buffer is gone after present, so its last frame is kept to redraw for reads
    // (and, for a view that skips repeated frames, to compare the next one with).
    DrawList lastFrame;
    std::vector<RefPtr<Texture>> lastFrameTextures;
    bool skipsRepeatedFrames = false;
    // The target holds lastFrame as it will stay: the same list again need not be drawn.
    bool showsLastFrame = false;
    TouchSink touchSink;
    // The dispatcher the view was handed, read as events are polled.
    TouchDispatcher* touchDispatcher = nullptr;
    bool culling = true;

    void queueTouch(TouchPhase phase, int id, const Vec2& point) const
    {
        if (touchSink) {
            touchSink(phase, id, point);
            return;
        }
        if (touchDispatcher != nullptr) {
            queueOn(touchDispatcher, phase, id, point);
        }
    }

    ~Impl() { close(); }

    void close()
    {
        freeHeadlessTarget();
        headlessWidth = 0;
        headlessHeight = 0;
        if (window) {
            SDL_DestroyWindow(window);
            window = nullptr;
        }
        if (ownsVideo) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            ownsVideo = false;
        }
        lastFrame.clear();
        lastFrameTextures.clear();
        showsLastFrame = false;
    }

    // The headless frame is made when something is first drawn (a screenshot): a run that never
    // looks at its pictures never holds the frame's pixels.
    void makeHeadlessTarget(int width, int height)
    {
        freeHeadlessTarget();
        headlessWidth = width;
        headlessHeight = height;
        updateGeometry();
    }

    void freeHeadlessTarget()
    {
        renderer.reset();
        showsLastFrame = false;
        if (target) {
            SDL_FreeSurface(target);
            target = nullptr;
        }
    }

    // The renderer, with a headless frame made now if need be; false (with a log line) when it cannot be.
    bool ensureRenderer()
    {
        if (renderer || window || headlessWidth <= 0) {
            return renderer != nullptr;
        }
        target = SDL_CreateRGBSurfaceWithFormat(0, headlessWidth, headlessHeight, 32, kFramePixelFormat);
        SDL_Renderer* software = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
        if (!software) {
            Log::write("SdlView: cannot make a %d x %d headless frame (%s)", headlessWidth, headlessHeight, SDL_GetError());
            freeHeadlessTarget();
            headlessWidth = 0;
            headlessHeight = 0;
            return false;
        }
        renderer = std::make_unique<Renderer>(software);
        renderer->setCulling(culling);
        renderer->setGeometry(viewGeometry);
        renderer->setBarColor(letterboxColor);
        return true;
    }

    void framePixels(int& width, int& height) const
    {
        width = 0;
        height = 0;
        if (!window) {
            width = headlessWidth;
            height = headlessHeight;
        } else if (renderer) {
            SDL_GetRendererOutputSize(renderer->sdlRenderer(), &width, &height);
        }
    }

    void updateGeometry()
    {
        int width = 0;
        int height = 0;
        framePixels(width, height);
        viewGeometry = ViewGeometry(designSize, width, height);
        showsLastFrame = false;
        if (renderer) {
            renderer->setGeometry(viewGeometry);
            renderer->setBarColor(letterboxColor);
        }
    }

    const ViewGeometry& geometry() const { return viewGeometry; }

    // Window points to frame pixels: they differ on high-DPI screens.
    Vec2 windowPointToPixel(float x, float y) const
    {
        int pointsWide = 0;
        int pointsHigh = 0;
        SDL_GetWindowSize(window, &pointsWide, &pointsHigh);
        const ViewGeometry& view = geometry();
        const float scaleX = pointsWide > 0 ? static_cast<float>(view.getFrameWidth()) / static_cast<float>(pointsWide) : 1.0f;
        const float scaleY = pointsHigh > 0 ? static_cast<float>(view.getFrameHeight()) / static_cast<float>(pointsHigh) : 1.0f;
        return {x * scaleX, y * scaleY};
    }

    Vec2 fingerToPixel(const SDL_TouchFingerEvent& finger) const
    {
        const ViewGeometry& view = geometry();
        return {finger.x * static_cast<float>(view.getFrameWidth()), finger.y * static_cast<float>(view.getFrameHeight())};
    }

    // A touch that starts on a letterbox bar is not the game's; one that started on the game
    // follows the finger wherever it goes.
    bool isOnTheGame(const Vec2& pixel) const
    {
        const Rect& viewport = geometry().getViewport();
        return pixel.x >= viewport.getMinX() && pixel.x <= viewport.getMaxX() && pixel.y >= viewport.getMinY() &&
               pixel.y <= viewport.getMaxY();
    }

    // Fingers get the lowest touch id not held by another finger, so ids stay small.
    int fingerTouchId(SDL_FingerID finger)
    {
        auto found = fingers.find(finger);
        if (found != fingers.end()) {
            return found->second;
        }
        int id = kFirstFingerTouchId;
        while (isTouchIdHeld(id)) {
            ++id;
        }
        fingers[finger] = id;
        return id;
    }

    bool isTouchIdHeld(int id) const
    {
        for (const auto& entry : fingers) {
            if (entry.second == id) {
                return true;
            }
        }
        return false;
    }

    void pushLifecycle(LifecycleEvent event)
    {
        if (event == LifecycleEvent::Quit) {
            closeRequested = true;
        } else {
            const bool background = event == LifecycleEvent::Background;
            if (background == inBackground) {
                return;
            }
            inBackground = background;
        }
        lifecycle.push_back(event);
    }

    void handleMouseButton(const SDL_MouseButtonEvent& button)
    {
        if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) {
            return;
        }
        const bool pressed = button.type == SDL_MOUSEBUTTONDOWN;
        const Vec2 pixel = windowPointToPixel(static_cast<float>(button.x), static_cast<float>(button.y));
        if (pressed == mouseDown || (pressed && !isOnTheGame(pixel))) {
            return;
        }
        mouseDown = pressed;
        queueTouch(pressed ? TouchPhase::Began : TouchPhase::Ended, kMouseTouchId, geometry().pixelToDesign(pixel));
    }

    void handleMouseMotion(const SDL_MouseMotionEvent& motion)
    {
        if (motion.which == SDL_TOUCH_MOUSEID || !mouseDown) {
            return;
        }
        const Vec2 point = geometry().pixelToDesign(windowPointToPixel(static_cast<float>(motion.x), static_cast<float>(motion.y)));
        queueTouch(TouchPhase::Moved, kMouseTouchId, point);
    }

    void handleFinger(const SDL_TouchFingerEvent& finger)
    {
        const Vec2 pixel = fingerToPixel(finger);
        const bool down = finger.type == SDL_FINGERDOWN;
        const bool held = fingers.count(finger.fingerId) != 0;
        // Nor a second down of a held finger, nor the moves and lift of one the game never got.
        if (down == held || (down && !isOnTheGame(pixel))) {
            return;
        }
        const int id = fingerTouchId(finger.fingerId);
        const Vec2 point = geometry().pixelToDesign(pixel);
        if (finger.type == SDL_FINGERDOWN) {
            queueTouch(TouchPhase::Began, id, point);
            return;
        }
        if (finger.type == SDL_FINGERMOTION) {
            queueTouch(TouchPhase::Moved, id, point);
            return;
        }
        queueTouch(TouchPhase::Ended, id, point);
        fingers.erase(finger.fingerId);
    }

    void handleWindowEvent(const SDL_WindowEvent& event)
    {
        // Shown again, exposed, resized: the window's pixels may be gone.
        showsLastFrame = false;
        switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            pushLifecycle(LifecycleEvent::Background);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            pushLifecycle(LifecycleEvent::Foreground);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            pushLifecycle(LifecycleEvent::Quit);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateGeometry();
            break;
        default:
            break;
        }
    }

    void handleEvent(const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            handleMouseButton(event.button);
            break;
        case SDL_MOUSEMOTION:
            handleMouseMotion(event.motion);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event.tfinger);
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            pushLifecycle(LifecycleEvent::Background);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            pushLifecycle(LifecycleEvent::Foreground);
            break;
        case SDL_QUIT:
            pushLifecycle(LifecycleEvent::Quit);
            break;
        case SDL_KEYDOWN:
            // Escape on a desktop, the back key on a phone: the player's way out, as closing is.
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                pushLifecycle(LifecycleEvent::Quit);
            }
            break;
        default:
            break;
        }
    }

    // The list matches the one on the target, which shows it as it will stay.
    bool isShowing(const DrawList& frame) const
    {
        return showsLastFrame && frame.clearColor == lastFrame.clearColor && frame.commands == lastFrame.commands;
    }

    void keepLastFrame(const DrawList& frame)
    {
        lastFrame = frame;
        lastFrameTextures.clear();
        for (const DrawCommand& command : frame.commands) {
            if (command.texture) {
                lastFrameTextures.emplace_back(const_cast<Texture*>(command.texture));
            }
        }
    }
};

SdlView::SdlView() : impl_(std::make_unique<Impl>()) {}

SdlView::~SdlView() = default;

RefPtr<SdlView> SdlView::createHeadless(int frameWidth, int frameHeight)
{
    if (frameWidth <= 0 || frameHeight <= 0) {
        Log::write("SdlView: a frame of %d x %d pixels cannot be drawn", frameWidth, frameHeight);
        return nullptr;
    }
    RefPtr<SdlView> view(new SdlView);
    view->impl_->designSize = ViewGeometry::fixedWidthDesignSize(kDesignWidth, frameWidth, frameHeight);
    view->impl_->makeHeadlessTarget(frameWidth, frameHeight);
    return view;
}

RefPtr<SdlView> SdlView::createWindowed(const std::string& title, int width, int height,
                                        const ContextAttributes& attributes)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::write("SdlView: no video driver (%s)", SDL_GetError());
        return nullptr;
    }
    RefPtr<SdlView> view(new SdlView);
    Impl& impl = *view->impl_;
    impl.ownsVideo = true;
    applyContextAttributes(attributes);
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    impl.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl.window) {
        Log::write("SdlView: cannot open a %d x %d window (%s)", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(impl.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        renderer = SDL_CreateRenderer(impl.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        Log::write("SdlView: no renderer for the window (%s)", SDL_GetError());
        return nullptr;
    }
    impl.renderer = std::make_unique<Renderer>(renderer);
    impl.designSize = ViewGeometry::fixedWidthDesignSize(kDesignWidth, width, height);
    impl.updateGeometry();
    // Making the renderer hides and shows the window; that is not the app leaving the foreground.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    return view;
}

void SdlView::setDesignResolutionSize(float width, float, ResolutionPolicy)
{
    int frameWidth = 0;
    int frameHeight = 0;
    impl_->framePixels(frameWidth, frameHeight);
    impl_->designSize = ViewGeometry::fixedWidthDesignSize(width, frameWidth, frameHeight);
    impl_->updateGeometry();
}

void SdlView::setLetterboxColor(const Color3B& colour)
{
    impl_->letterboxColor = colour;
    impl_->updateGeometry();
}

Size SdlView::getDesignResolutionSize() const
{
    return impl_->designSize;
}

Size SdlView::getVisibleSize() const
{
    return impl_->designSize;
}

Size SdlView::getFrameSize() const
{
    int width = 0;
    int height = 0;
    impl_->framePixels(width, height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void SdlView::pollEvents()
{
    if (!impl_->window) {
        return;
    }
    impl_->touchDispatcher = getTouchDispatcher();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        impl_->handleEvent(event);
    }
}

void SdlView::present(const DrawList& frame)
{
    if (!impl_->ensureRenderer()) {
        return;
    }
    if (impl_->isShowing(frame)) {
        impl_->renderer->keepShowing(frame.time);
        return;
    }
    impl_->renderer->draw(frame);
    if (impl_->window || impl_->skipsRepeatedFrames) {
        impl_->keepLastFrame(frame);
    }
    impl_->showsLastFrame = impl_->skipsRepeatedFrames && impl_->renderer->drewFinalFrame();
    SDL_RenderPresent(impl_->renderer->sdlRenderer());
}

void SdlView::waitForEvents(int milliseconds)
{
    if (impl_->window) {
        SDL_WaitEventTimeout(nullptr, milliseconds);
    }
}

bool SdlView::windowShouldClose() const
{
    return impl_->closeRequested;
}

void SdlView::end()
{
    impl_->closeRequested = true;
    impl_->close();
}

bool SdlView::isHeadless() const
{
    return impl_->window == nullptr;
}

bool SdlView::drawsInSoftware() const
{
    return impl_->renderer->drawsInSoftware();
}

void SdlView::setIcon(const std::vector<std::span<const unsigned char>>& pngs)
{
    if (impl_->window) {
        WindowIcon::apply(impl_->window, pngs);
    }
}

void SdlView::uploadPicturesOf(const DrawList& frame)
{
    if (impl_->ensureRenderer()) {
        impl_->renderer->makeCopies(frame);
    }
}

void SdlView::setSkipsRepeatedFrames(bool skips)
{
    impl_->skipsRepeatedFrames = skips;
    impl_->showsLastFrame = false;
}

void SdlView::setCulling(bool culling)
{
    impl_->culling = culling;
    impl_->showsLastFrame = false;
    if (impl_->renderer) {
        impl_->renderer->setCulling(culling);
    }
}

void SdlView::setTouchSink(TouchSink sink)
{
    impl_->touchSink = std::move(sink);
}

std::optional<SdlView::LifecycleEvent> SdlView::nextLifecycleEvent()
{
    if (impl_->lifecycle.empty()) {
        return std::nullopt;
    }
    const LifecycleEvent event = impl_->lifecycle.front();
    impl_->lifecycle.pop_front();
    return event;
}

SdlView::Frame SdlView::readFrame()
{
    Frame frame;
    if (!impl_->ensureRenderer()) {
        return frame;
    }
    SDL_Renderer* renderer = impl_->renderer->sdlRenderer();
    if (impl_->window) {
        impl_->renderer->draw(impl_->lastFrame);
    }
    impl_->framePixels(frame.width, frame.height);
    frame.pixels.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
    static_assert(sizeof(Color4B) == 4, "Color4B must be four bytes to take RGBA pixels");
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame.pixels.data(), frame.width * 4) != 0) {
        Log::write("SdlView: cannot read the frame back (%s)", SDL_GetError());
        return Frame{};
    }
    for (Color4B& pixel : frame.pixels) {
        pixel.a = 255;
    }
    return frame;
}

namespace {

// An SDL stream that appends what is written to a byte vector.
SDL_RWops* appendingTo(std::vector<unsigned char>& bytes)
{
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        return nullptr;
    }
    stream->hidden.unknown.data1 = &bytes;
    stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* into = static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1);
        const auto* from = static_cast<const unsigned char*>(data);
        into->insert(into->end(), from, from + size * count);
        return count;
    };
    stream->close = [](SDL_RWops* self) {
        SDL_FreeRW(self);
        return 0;
    };
    return stream;
}

// Every byte written, synced and closed without an error, or the file is not there at all: the
// bytes go to a file beside it that only then takes its name. "" on success, else the reason.
std::string writeWhole(const std::string& path, const std::vector<unsigned char>& bytes)
{
    const std::string partial = path + ".part-" + std::to_string(::getpid());
    const int file = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file < 0) {
        return std::strerror(errno);
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t wrote = ::write(file, bytes.data() + written, bytes.size() - written);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            break;
        }
        written += static_cast<std::size_t>(wrote);
    }
    const int writeError = written == bytes.size() ? 0 : (errno != 0 ? errno : ENOSPC);
    const bool synced = writeError == 0 && ::fsync(file) == 0;
    const int syncError = synced ? 0 : errno;
    const bool closed = ::close(file) == 0;
    if (writeError == 0 && synced && closed && ::rename(partial.c_str(), path.c_str()) == 0) {
        return "";
    }
    const int reason = writeError != 0 ? writeError : (syncError != 0 ? syncError : errno);
    ::unlink(partial.c_str());
    return std::strerror(reason);
}

}  // namespace

bool SdlView::screenshot(const std::string& pngPath)
{
    Frame frame = readFrame();
    SDL_Surface* image = frame.pixels.empty() ? nullptr
                                               : SDL_CreateRGBSurfaceWithFormatFrom(frame.pixels.data(), frame.width, frame.height, 32,
                                                                                    frame.width * 4, SDL_PIXELFORMAT_RGBA32);
    std::vector<unsigned char> png;
    SDL_RWops* stream = image ? appendingTo(png) : nullptr;
    std::string failure = stream && IMG_SavePNG_RW(image, stream, 1) == 0 ? writeWhole(pngPath, png) : SDL_GetError();
    SDL_FreeSurface(image);
    if (!failure.empty()) {
        Log::write("SdlView: cannot write the screenshot %s (%s)", pngPath.c_str(), failure.c_str());
    }
    return failure.empty();
}

void SdlView::resizeFrame(int width, int height)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    if (impl_->window) {
        SDL_SetWindowSize(impl_->window, width, height);
        impl_->updateGeometry();
        return;
    }
    impl_->makeHeadlessTarget(width, height);
}

Rect SdlView::getViewport() const
{
    return impl_->geometry().getViewport();
}

Vec2 SdlView::pixelToDesign(const Vec2& pixel) const
{
    return impl_->geometry().pixelToDesign(pixel);
}

}  // namespace engine
