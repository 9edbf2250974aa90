#include "engine/platform/DecodeBudget.h"

#include <utility>

namespace engine {
namespace {

constexpr std::size_t kBytesPerMegabyte = 1024u * 1024u;

std::string megabytes(std::size_t bytes)
{
    return std::to_string((bytes + kBytesPerMegabyte - 1) / kBytesPerMegabyte) + " MB";
}

}  // namespace

DecodeBudget::Reservation::Reservation(Reservation&& other) noexcept
    : held_(std::move(other.held_)), bytes_(std::exchange(other.bytes_, 0))
{
}

DecodeBudget::Reservation& DecodeBudget::Reservation::operator=(Reservation&& other) noexcept
{
    if (this != &other) {
        release();
        held_ = std::move(other.held_);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

DecodeBudget::Reservation::~Reservation()
{
    release();
}

void DecodeBudget::Reservation::release()
{
    if (held_) {
        *held_ -= bytes_;
    }
    bytes_ = 0;
}

std::optional<DecodeBudget::Reservation> DecodeBudget::reserve(std::size_t bytes, std::string& failure)
{
    if (bytes > perFile_.load()) {
        failure = "it would decode to " + megabytes(bytes) + ", more than the " + megabytes(perFile_.load()) +
                  " one file may take";
        return std::nullopt;
    }
    std::size_t held = held_->load();
    do {
        if (held + bytes > total_.load()) {
            failure = "it would decode to " + megabytes(bytes) + " with " + megabytes(held) + " held, more than the " +
                      megabytes(total_.load()) + " all decoded files may take";
            return std::nullopt;
        }
    } while (!held_->compare_exchange_weak(held, held + bytes));
    return Reservation(held_, bytes);
}

void DecodeBudget::setLimits(Limits limits)
{
    perFile_ = limits.perFile;
    total_ = limits.total;
}

}  // namespace engine
