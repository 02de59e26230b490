#pragma once

#include <cstdint>

namespace bench {

// Counts heap allocations made on the calling thread while a scope is open.
// The benchmark executable replaces the global operator new (every form) and,
// on glibc, wraps malloc, calloc and realloc, so the count covers what our
// code allocates with new as well as what Qt allocates with malloc (its
// QArrayData storage). Other threads are not counted: Qt may run helpers of
// its own, and they are no part of a paint on the GUI thread.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // Allocations since this scope opened; nested scopes see their own share.
    std::uint64_t Count() const;

    // False when the build cannot see malloc (a sanitizer owns it): then only
    // operator new is counted.
    static bool CountsMalloc();

private:
    std::uint64_t FStart;
};

} // namespace bench
