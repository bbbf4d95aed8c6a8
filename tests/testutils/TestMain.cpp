// The main of every test program: a clean sandbox, the library's classes registered.

#include "TestUtils.h"
#include "VXBasic.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    if (const char* root = std::getenv("TRX_ROOT"); root && *root) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    VXLibraryInit();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
