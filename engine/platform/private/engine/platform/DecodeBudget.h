#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// Caps on the bytes decoding may produce, drawn from what the game ships: its largest picture
// (800 x 1734) decodes to 5.5 MB and the whole asset tree, pictures and sounds, to well under
// 200 MB. A file is measured from its header before it is decoded, so a small file cannot ask
// for gigabytes; what it holds counts against the total for as long as it is kept. Safe to call
// from the decode workers. One per engine context, which owns it.
class DecodeBudget {
public:
    struct Limits {
        std::size_t perFile;
        std::size_t total;
    };
    static constexpr Limits kShippedLimits{32u * 1024u * 1024u, 256u * 1024u * 1024u};

    // Bytes taken from the budget, given back when this goes.
    class Reservation {
    public:
        Reservation() = default;
        Reservation(Reservation&& other) noexcept;
        Reservation& operator=(Reservation&& other) noexcept;
        Reservation(const Reservation&) = delete;
        Reservation& operator=(const Reservation&) = delete;
        ~Reservation();

        std::size_t bytes() const { return bytes_; }

    private:
        friend class DecodeBudget;
        Reservation(std::shared_ptr<std::atomic<std::size_t>> held, std::size_t bytes)
            : held_(std::move(held)), bytes_(bytes)
        {
        }
        void release();

        std::shared_ptr<std::atomic<std::size_t>> held_;
        std::size_t bytes_ = 0;
    };

    DecodeBudget() = default;
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // `bytes` of decoded output for one file, or nothing (and why in `failure`) when they pass the
    // cap for one file or, with all that is held, the total.
    std::optional<Reservation> reserve(std::size_t bytes, std::string& failure);
    std::size_t heldBytes() const { return held_->load(); }

    Limits getLimits() const { return {perFile_.load(), total_.load()}; }
    void setLimits(Limits limits);

private:
    // Shared with every reservation: one kept past its budget's engine (a picture a test still
    // holds) gives its bytes back without reaching a budget that is gone.
    std::shared_ptr<std::atomic<std::size_t>> held_ = std::make_shared<std::atomic<std::size_t>>(0);
    std::atomic<std::size_t> perFile_{kShippedLimits.perFile};
    std::atomic<std::size_t> total_{kShippedLimits.total};
};

}  // namespace engine
