#pragma once

namespace engine {
class FileSystem;
}  // namespace engine

// The build whose boards' pictures and sounds arrive after the start (the browser's, which fetches
// them while the home menu runs) says so here. Until they do, the start's preload and the home's
// music leave out a file that is not here yet, instead of logging it as missing; every other build
// loads, and logs, as it always did.
class LateFiles {
public:
    explicit LateFiles(const engine::FileSystem& files) : files_(files) {}

    void expect(bool expected) { expected_ = expected; }
    // True when `name` is one the start may go without for now: expected later and not here yet.
    bool notHereYet(const char* name) const;

private:
    const engine::FileSystem& files_;
    bool expected_ = false;
};
