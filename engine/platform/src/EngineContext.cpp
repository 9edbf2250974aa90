#include "engine/platform/EngineContext.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/DecodeBudget.h"
#include "engine/platform/DecodeSources.h"
#include "engine/platform/DecodeWorkers.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/LargeBlocks.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/ParticleLoader.h"
#include "engine/platform/TextureCache.h"
#include "engine/runtime/Director.h"

namespace engine {

namespace {

// Pictures and their copies come and go in large blocks (a background is 4 MB). glibc would raise its
// threshold for mapping blocks of their own after the first is freed, and keep later ones in the
// heap when freed; a fixed threshold hands every large block back to the system at once.
void handLargeBlocksBack()
{
    LargeBlocks::mapAlone();
}

}  // namespace

EngineContext::EngineContext(const Size& designSize)
    : designSize_(designSize),
      files_(std::make_unique<FileSystem>()),
      budget_(std::make_unique<DecodeBudget>()),
      workers_(std::make_unique<DecodeWorkers>()),
      textures_(std::make_unique<TextureCache>(*files_, *budget_, *workers_)),
      particles_(std::make_unique<ParticleLoader>(*files_, *textures_)),
      audio_(std::make_unique<AudioEngine>(*files_, *budget_, *workers_)),
      store_(std::make_unique<KeyValueStore>()),
      director_(std::make_unique<Director>())
{
    handLargeBlocksBack();
    reset();
}

EngineContext::~EngineContext()
{
    resetServices();
    // Jobs still queued (copies of pictures made ready ahead) finish while the budget and files
    // they were handed are there, and no thread outlives the context.
    workers_->setThreadCount(0);
    audio().setClock({});
}

void EngineContext::reset()
{
    resetServices();
    handOver();
}

// Scenes first: they hold the textures, timers and actions that go next.
void EngineContext::resetServices()
{
    director().reset();
    textures().removeAllTextures();
    files().reset();
    store().flush();
    store().close();
    audio().end();
    particles_->forgetReports();
    budget_->setLimits(DecodeBudget::kShippedLimits);
    restoreDecodeWorkers();
    random_.unseed();
    Log::setSink({});
}

// The pictures' and sounds' jobs are done by now; only a changed thread count starts threads anew.
void EngineContext::restoreDecodeWorkers()
{
    workers_->setIdleJobs(false);
    if (workers_->getThreadCount() != DecodeWorkers::defaultThreadCount()) {
        workers_->setThreadCount(DecodeWorkers::defaultThreadCount());
    }
}

DecodeSources EngineContext::decodeSources()
{
    return {*files_, *budget_, *workers_};
}

ParticleFiles& EngineContext::particles()
{
    return *particles_;
}

void EngineContext::handOver()
{
    director().getSceneServices().setFallbackDesignSize(designSize_);
    director().getSceneServices().setRandom(&random_);
    audio().setClock([this] { return director_->getTotalTime(); });
}

}  // namespace engine
