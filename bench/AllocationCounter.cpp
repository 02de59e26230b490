#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BENCH_WRAP_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
#define BENCH_WRAP_MALLOC 0
#endif
#endif
#if !defined(BENCH_WRAP_MALLOC) && defined(__GLIBC__)
#define BENCH_WRAP_MALLOC 1
#endif
#if !defined(BENCH_WRAP_MALLOC)
#define BENCH_WRAP_MALLOC 0
#endif

namespace {

// Plain thread-locals: a counter must not allocate, and only the thread that
// counts pays for it.
thread_local std::uint64_t Allocations = 0;
thread_local int OpenScopes = 0;

// Every counted allocation passes here: a debugger's breakpoint on it shows
// who allocates during a paint (gdb: break CountedAllocation, then bt).
__attribute__((noinline)) void CountedAllocation() {
    asm volatile("");
}

inline void Note() {
    if (OpenScopes > 0) {
        ++Allocations;
        CountedAllocation();
    }
}

} // namespace

#if BENCH_WRAP_MALLOC
// glibc's own entry points: the wrappers below hand every request to the same
// allocator that free() returns memory to, so memory crosses freely between
// wrapped and unwrapped calls.
extern "C" {
void* __libc_malloc(std::size_t) noexcept;
void* __libc_calloc(std::size_t, std::size_t) noexcept;
void* __libc_realloc(void*, std::size_t) noexcept;

void* malloc(std::size_t Size) noexcept {
    Note();
    return __libc_malloc(Size);
}
void* calloc(std::size_t Count, std::size_t Size) noexcept {
    Note();
    return __libc_calloc(Count, Size);
}
void* realloc(void* Block, std::size_t Size) noexcept {
    Note();
    return __libc_realloc(Block, Size);
}
}
#endif

namespace {

void* Allocate(std::size_t Size) {
    if (Size == 0) Size = 1;
#if BENCH_WRAP_MALLOC
    // Counted once, here, not again by the malloc wrapper.
    Note();
    void* P = __libc_malloc(Size);
#else
    Note();
    void* P = std::malloc(Size);
#endif
    if (!P) throw std::bad_alloc();
    return P;
}

void* AllocateAligned(std::size_t Size, std::align_val_t Align) {
    Note();
    const auto A = static_cast<std::size_t>(Align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    void* P = std::aligned_alloc(A, (Size + A - 1) / A * A);
    if (!P) throw std::bad_alloc();
    return P;
}

} // namespace

void* operator new(std::size_t Size) {
    return Allocate(Size);
}
void* operator new[](std::size_t Size) {
    return Allocate(Size);
}
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(Size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(Size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t Size, std::align_val_t Align) {
    return AllocateAligned(Size, Align);
}
void* operator new[](std::size_t Size, std::align_val_t Align) {
    return AllocateAligned(Size, Align);
}
void operator delete(void* P) noexcept {
    std::free(P);
}
void operator delete[](void* P) noexcept {
    std::free(P);
}
void operator delete(void* P, std::size_t) noexcept {
    std::free(P);
}
void operator delete[](void* P, std::size_t) noexcept {
    std::free(P);
}
void operator delete(void* P, std::align_val_t) noexcept {
    std::free(P);
}
void operator delete[](void* P, std::align_val_t) noexcept {
    std::free(P);
}
void operator delete(void* P, std::size_t, std::align_val_t) noexcept {
    std::free(P);
}
void operator delete[](void* P, std::size_t, std::align_val_t) noexcept {
    std::free(P);
}

namespace bench {

AllocationCounter::AllocationCounter() : FStart(Allocations) {
    ++OpenScopes;
}

AllocationCounter::~AllocationCounter() {
    --OpenScopes;
}

std::uint64_t AllocationCounter::Count() const {
    return Allocations - FStart;
}

bool AllocationCounter::CountsMalloc() {
    return BENCH_WRAP_MALLOC != 0;
}

} // namespace bench
