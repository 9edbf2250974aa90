#include "engine/runtime/Application.h"

#include "engine/runtime/Director.h"

namespace engine {

bool Application::launch(Director& director, const std::function<RefPtr<GLView>()>& makeView)
{
    return showView(director, makeView) && applicationDidFinishLaunching();
}

bool Application::showView(Director& director, const std::function<RefPtr<GLView>()>& makeView)
{
    initGLContextAttrs();
    RefPtr<GLView> view = makeView();
    if (!view) {
        return false;
    }
    director.setOpenGLView(std::move(view));
    return true;
}

}  // namespace engine
