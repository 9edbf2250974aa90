#include "engine/runtime/Application.h"

#include "engine/runtime/Director.h"

namespace engine {

bool Application::launch(Director& director, const std::function<RefPtr<GLView>()>& makeView)
{
    initGLContextAttrs();
    RefPtr<GLView> view = makeView();
    if (!view) {
        return false;
    }
    director.setOpenGLView(std::move(view));
    return applicationDidFinishLaunching();
}

}  // namespace engine
