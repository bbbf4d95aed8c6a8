// Scanning against SANE's own "test" backend, switched on by the dll.conf of the test's sandbox;
// an empty dll.conf is a machine without a scanner. SANE reads dll.conf when it starts, once per
// process, so each configuration runs in a process of its own (the test's runs filter the cases).

#include "Scanner.h"
#include "TestUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace imaging;

namespace {

std::string ConfigDir() {
    static const std::string dir = [] {
        const std::string d = testutils::MakeTempDir("sane");
        // SANE reads the folder's name and its files once per process, at its start.
        ::setenv("SANE_CONFIG_DIR", d.c_str(), 1);
        return d;
    }();
    return dir;
}

// A backend's reader thread that SANE cancels while it ends can leave the loader's lock taken, and
// the process's exit (which unloads every library under that lock) then waits for ever. A process
// that scanned ends when its tests have ended, without that step.
class EndWithoutUnloading : public ::testing::EmptyTestEventListener {
    void OnTestProgramEnd(const ::testing::UnitTest& tests) override {
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(tests.Passed() ? 0 : 1);
    }
};

void UseBackends(const std::string& dllConf) {
    static const bool once = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new EndWithoutUnloading);
        return true;
    }();
    (void)once;
    testutils::WriteBytes(ConfigDir() + "/dll.conf", dllConf);
}

} // namespace

TEST(Scanner, NoBackendMeansNoScanner) {
    UseBackends("");
    std::vector<ScannerDevice> devices;
    ASSERT_TRUE(ListScanners(devices));
    EXPECT_TRUE(devices.empty());
}

TEST(Scanner, TestBackendScansAPageInColourAtTheRequestedResolution) {
    UseBackends("test\n");
    std::vector<ScannerDevice> devices;
    ASSERT_TRUE(ListScanners(devices));
    ASSERT_GE(devices.size(), 1u);
    EXPECT_EQ(devices[0].name.left(5), QByteArray("test:"));

    Picture low, high;
    QString error;
    ASSERT_TRUE(Scan(devices[0].name, 75, low, error)) << error.toStdString();
    ASSERT_TRUE(Scan(devices[0].name, 150, high, error)) << error.toStdString();
    EXPECT_EQ(high.dpiX, 150);
    EXPECT_EQ(high.format, Format::Jpeg);
    EXPECT_FALSE(high.image.isNull());
    EXPECT_NEAR(high.image.width(), 2 * low.image.width(), 2);
    EXPECT_NEAR(high.image.height(), 2 * low.image.height(), 2);

    EXPECT_FALSE(Scan("test:no-such-device", 150, low, error));
    EXPECT_FALSE(error.isEmpty());
}
