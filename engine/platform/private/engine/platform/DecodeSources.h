#pragma once

namespace engine {

class DecodeBudget;
class DecodeWorkers;
class FileSystem;

// What decoding a picture or a sound takes from its engine: the files it is read from, the budget
// its decoded bytes are counted against and the workers that decode ahead. The engine's own, handed
// down by its texture cache and audio engine; they outlive what decodes with them.
struct DecodeSources {
    const FileSystem& files;
    DecodeBudget& budget;
    DecodeWorkers& workers;
};

}  // namespace engine
