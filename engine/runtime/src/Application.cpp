#include "engine/runtime/Application.h"

#include "engine/runtime/Director.h"

namespace engine {

bool Application::launch(Director& director, const ViewMaker& makeView)
{
    return showView(director, makeView) && applicationDidFinishLaunching();
}

bool Application::showView(Director& director, const ViewMaker& makeView)
{
    RefPtr<GLView> view = makeView(contextAttributes());
    if (!view) {
        return false;
    }
    director.setOpenGLView(std::move(view));
    return true;
}

}  // namespace engine
