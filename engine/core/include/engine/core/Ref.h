#pragma once

namespace engine {

// Intrusive reference count shared by nodes, actions, textures and every other engine object.
// A new object starts with a count of zero; the first RefPtr that takes it makes it one.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++referenceCount_; }
    void release();
    int referenceCount() const { return referenceCount_; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    int referenceCount_ = 0;
};

}  // namespace engine
