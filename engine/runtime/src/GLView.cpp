#include "engine/runtime/GLView.h"

namespace engine {
namespace {

GLView::ContextAttributes& storedAttributes()
{
    static GLView::ContextAttributes attributes;
    return attributes;
}

}  // namespace

void GLView::setContextAttributes(const ContextAttributes& attributes)
{
    storedAttributes() = attributes;
}

const GLView::ContextAttributes& GLView::getContextAttributes()
{
    return storedAttributes();
}

}  // namespace engine
