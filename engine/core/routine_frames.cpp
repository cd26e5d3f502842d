#include "engine/core/routine_frames.h"

#include <algorithm>
#include <array>
#include <functional>
#include <new>
#include <utility>

namespace engine::routine_frames {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Classes of 64 bytes up to 2 KiB; larger frames, which routines seldom have, come from the heap.
constexpr std::size_t kGrain = 64, kClasses = 32;

struct FreeBlock {
    FreeBlock* next;
};

// Blocks of every class put by at the start, out of one slab: the first few
// routines of a size (a button's timed reaction, the first of a weapon's
// waits) then take nothing from the heap in the frame that starts them.
// About 4 KiB of each class, and at least two blocks: more of the small
// frames, of which more run at once (the many short waits).
std::size_t KeptAtStart(std::size_t sizeClass) {
    return std::max<std::size_t>(2, 4096 / (sizeClass * kGrain));
}

class Pool {
public:
    Pool() {
        std::size_t bytes = 0;
        for (std::size_t c = 1; c < kClasses; ++c) bytes += KeptAtStart(c) * c * kGrain;
        m_slab = static_cast<char*>(::operator new(bytes));
        m_slabEnd = m_slab + bytes;
        char* next = m_slab;
        for (std::size_t c = 1; c < kClasses; ++c)
            for (std::size_t k = 0; k < KeptAtStart(c); ++k, next += c * kGrain)
                m_free[c] = new (next) FreeBlock{m_free[c]};
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool() {
        for (FreeBlock*& head : m_free)
            while (head) {
                FreeBlock* block = std::exchange(head, head->next);
                if (!InSlab(block)) ::operator delete(block);
            }
        ::operator delete(m_slab);
    }
    static std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }
    void* Take(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses) return ::operator new(size);
        if (FreeBlock* block = m_free[c]) {
            m_free[c] = block->next;
            return block;
        }
        const std::size_t bytes = c * kGrain;
        return ::operator new(bytes);
    }
    void Give(void* frame, std::size_t size) noexcept {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses) {
            ::operator delete(frame);
            return;
        }
        m_free[c] = new (frame) FreeBlock{m_free[c]};
    }

private:
    bool InSlab(const void* block) const {
        return std::less_equal<>{}(m_slab, block) && std::less<>{}(block, m_slabEnd);
    }

    std::array<FreeBlock*, kClasses> m_free{};
    char* m_slab = nullptr;
    char* m_slabEnd = nullptr;
};

Pool& ThreadPool() {
    thread_local Pool pool;
    return pool;
}

}  // namespace

bool Reused() {
    return kPooled;
}

void* Allocate(std::size_t size) {
    return kPooled ? ThreadPool().Take(size) : ::operator new(size);
}

void Free(void* frame, std::size_t size) noexcept {
    if (kPooled)
        ThreadPool().Give(frame, size);
    else
        ::operator delete(frame);
}

}  // namespace engine::routine_frames
