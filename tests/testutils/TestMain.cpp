// The main of every test program: a clean sandbox, the library's classes registered.

#include "TestUtils.h"
#include "VXBasic.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>

std::atomic<size_t>& testutils::LargestAllocation() {
    static std::atomic<size_t> largest{0};
    return largest;
}

void* operator new(std::size_t size) {
    std::atomic<size_t>& largest = testutils::LargestAllocation();
    size_t seen = largest.load(std::memory_order_relaxed);
    while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
    if (size <= (std::size_t(1) << 30))
        if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ::operator new(size, std::nothrow);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

// Widget tests link a strong definition that creates the QApplication.
namespace testutils {
__attribute__((weak)) void PrepareTestProgram(int& argc, char** argv);
}

int main(int argc, char** argv) {
    // As the program's QApplication does: the C library takes its locale from the environment. A
    // test run under a locale that is missing must not pass quietly in "C".
    if (!std::setlocale(LC_ALL, "")) {
        std::fprintf(stderr,
                     "The C library has no locale \"%s\" that this test runs under; scripts/setup.sh "
                     "generates cs_CZ.UTF-8 (locale-gen), `locale -a` lists the present ones.\n",
                     testutils::RequestedLocale().c_str());
        return 1;
    }
    if (const char* root = std::getenv("TRX_ROOT"); root && *root) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    VXLibraryInit();
    if (testutils::PrepareTestProgram) testutils::PrepareTestProgram(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
