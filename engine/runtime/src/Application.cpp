#include "engine/runtime/Application.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

Application*& current()
{
    static Application* application = nullptr;
    return application;
}

}  // namespace

Application::Application()
{
    if (current() != nullptr) {
        Log::write("Application: a second application object; the first one stays the instance");
        return;
    }
    current() = this;
}

Application::~Application()
{
    if (current() == this) {
        current() = nullptr;
    }
}

Application* Application::getInstance()
{
    return current();
}

bool Application::launch()
{
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

}  // namespace engine
