#include "engine/platform/EngineContext.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/DecodeBudget.h"
#include "engine/platform/DecodeWorkers.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/LargeBlocks.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/ParticleLoader.h"
#include "engine/platform/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/SceneServices.h"

namespace engine {

namespace {

// Pictures and their copies come and go in large blocks (a background is 4 MB). glibc would raise its
// threshold for mapping blocks of their own after the first is freed, and keep later ones in the
// heap when freed; a fixed threshold hands every large block back to the system at once.
void handLargeBlocksBack()
{
    LargeBlocks::mapAlone();
}

EngineContext*& alive()
{
    static EngineContext* context = nullptr;
    return context;
}

}  // namespace

EngineContext::EngineContext(const Size& designSize)
    : designSize_(designSize),
      files_(std::make_unique<FileSystem>()),
      budget_(std::make_unique<DecodeBudget>()),
      workers_(std::make_unique<DecodeWorkers>()),
      textures_(std::make_unique<TextureCache>(*files_, *workers_)),
      particles_(std::make_unique<ParticleLoader>(*files_, *textures_)),
      audio_(std::make_unique<AudioEngine>()),
      store_(std::make_unique<KeyValueStore>()),
      director_(std::make_unique<Director>())
{
    previous_ = alive();
    alive() = this;
    handLargeBlocksBack();
    reset();
}

EngineContext& EngineContext::current()
{
    return *alive();
}

EngineContext::~EngineContext()
{
    resetServices();
    // Jobs still queued (copies of pictures made ready ahead) finish while this context is the
    // current one and its budget is there, and no thread outlives it.
    workers_->setThreadCount(0);
    SceneServices& services = SceneServices::get();
    if (services.getParticleFiles() == particles_.get()) {
        services.setParticleFiles(nullptr);
    }
    services.setFallbackDesignSize(Size());
    audio().setClock({});
    if (alive() == this) {
        alive() = previous_;
    }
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
    GLView::setContextAttributes({});
    Random::unseed();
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

void EngineContext::handOver()
{
    SceneServices& services = SceneServices::get();
    services.setFallbackDesignSize(designSize_);
    services.setParticleFiles(particles_.get());
    audio().setClock([this] { return director_->getTotalTime(); });
}

}  // namespace engine
