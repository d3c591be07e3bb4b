#pragma once

// Replaces the global allocation functions with counting ones, so a test can prove that a
// draw path allocates nothing. Include in exactly one source file of a test program.
#include <atomic>
#include <cstdlib>
#include <new>

// The replacements pair operator new with malloc and operator delete with free; once they are
// inlined GCC sees only the malloc/delete halves and wrongly reports a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace allocation_counter {

inline std::atomic<long> count{0};

inline void* allocate(std::size_t size) {
    count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

inline void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    count.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded == 0 ? align : rounded)) {
        return p;
    }
    throw std::bad_alloc();
}

inline void* allocateNoThrow(std::size_t size) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace allocation_counter

void* operator new(std::size_t size) {
    return allocation_counter::allocate(size);
}
void* operator new[](std::size_t size) {
    return allocation_counter::allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocation_counter::allocateNoThrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocation_counter::allocateNoThrow(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return allocation_counter::allocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return allocation_counter::allocateAligned(size, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
