#include "engine/core/routine_frames.h"

#include <array>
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

class Pool {
public:
    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool() {
        for (FreeBlock*& head : m_free)
            while (head) ::operator delete(std::exchange(head, head->next));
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
    std::array<FreeBlock*, kClasses> m_free{};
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
