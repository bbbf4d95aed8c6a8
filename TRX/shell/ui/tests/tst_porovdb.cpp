// The comparables database: the library built by the tests is loaded from the program's library
// folder, gets the data-class registry and hands back its window, which the host form takes in.

#include "CatalogueRegistry.h"
#include "MainWindow.h"
#include "MarketMethodologies.h"
#include "ModelRegistration.h"
#include "Options.h"
#include "PorovDB.h"
#include "ProgramTestSetup.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClass.h"
#include "WidgetTestUtils.h"

#include <gtest/gtest.h>

#include <QTest>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>

using namespace testutils;
namespace fs = std::filesystem;

namespace {

// Filled by the library's test export. The defaults matter when nothing could be asked: a failed
// load then reads as no calls and null pointers, so the failure cases can compare counts directly.
struct LibraryState {
    int32_t inits = 0, frames = 0;
    uint32_t classes = 0;
    int32_t superDataVersion = 0, namesMatch = 0;
    void *application = nullptr, *main = nullptr, *host = nullptr;
};

// Looks the test export up by name in the handle the program holds, so it reads the counters of
// the library the program really uses. No handle, or no such export, leaves the zeros.
LibraryState StateOfLoadedLibrary() {
    LibraryState s;
    using StateFunc = void (*)(int32_t*, int32_t*, uint32_t*, int32_t*, int32_t*, void**, void**, void**);
    // dlsym gives an untyped address, so nothing checks the cast: the number, order and types of
    // the eight out-parameters must follow the library's function.
    auto state = KvadrixLibrary() ? reinterpret_cast<StateFunc>(::dlsym(KvadrixLibrary(), "KvadrixTestState"))
                                  : nullptr;
    if (state)
        state(&s.inits, &s.frames, &s.classes, &s.superDataVersion, &s.namesMatch, &s.application, &s.main,
              &s.host);
    return s;
}

// "full" becomes TRX_KVADRIX_DIR/kvadrix_full/. The ending slash matches the other folders these
// tests hand to SetTam3KReaderDir.
TVXString LibraryDir(const char* variant) {
    return TVXString((std::string(TRX_KVADRIX_DIR) + "/kvadrix_" + variant + "/").c_str());
}

class PorovDB : public ::testing::Test {
protected:
    void SetUp() override {
        StartProgramLibraries();
        BuildMethodologyCatalogue();
        main = std::make_unique<TFMainWindow>();
        main->show();
    }
    // The host form goes first, then the main window, and the library only after both, because the
    // form holds a window made by the library. Tests that end without a form delete a null
    // pointer, which does nothing.
    void TearDown() override {
        delete WPorovDB();
        main.reset();
        ForgetKvadrixLibrary();
        SetTam3KReaderDir(TVXString());
        ForgetProgramState();
    }
    // Searches by type instead of comparing with WPorovDB(), so an entry left in the popup list is
    // found even when that pointer is already null.
    bool HostIsPopup() {
        const auto& popups = main->TamApplication->PopupWindows;
        return std::any_of(popups.begin(), popups.end(),
                           [](TVXForm* f) { return dynamic_cast<TFPorovDB*>(f) != nullptr; });
    }
    std::unique_ptr<TFMainWindow> main;
};

TEST_F(PorovDB, EachFailureShowsOneMessageAndLeavesNoHostForm) {
    const std::string broken = MakeTempDir("broken");
    // A file with the right name that is no shared object makes the load fail for another reason
    // than a missing file, so the code in the message must not be 126.
    WriteBytes(broken + "/Kvadrix.so", "není to knihovna");
    struct Case {
        TVXString dir;
        const char* message; // UTF-8; null: compared by its start
        int32_t initsBefore;
    };
    // The rows follow the loading step by step: no file, a file that cannot be loaded, the first
    // export missing, the second export missing.
    const Case cases[] = {
        {TVXString((MakeTempDir("empty") + "/").c_str()), "Nepodařilo se otevřít DLL. Kód chyby: 126.", 0},
        {TVXString((broken + "/").c_str()), nullptr, 0},
        {LibraryDir("noinit"), "Nepodařilo se v DLL najít funkci Init().", 0},
        {LibraryDir("noframe"), "Nepodařilo se v DLL najít funkci GetPorovDBFrame().", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(VXToUtf8(c.dir));
        // Without this a library loaded by the previous row would be kept and the new folder never
        // tried.
        ForgetKvadrixLibrary();
        SetTam3KReaderDir(c.dir);
        MessageBoxRecorder boxes;
        main->DPorovnavaciClick();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        const ShownMessage& m = boxes.Shown()[0];
        if (c.message) {
            EXPECT_EQ(m.text, c.message);
        } else {
            // Only the start is compared, since the loader's own code follows it; searching from
            // position 0 makes rfind a "starts with" test.
            EXPECT_EQ(m.text.rfind("Nepodařilo se otevřít DLL. Kód chyby: ", 0), 0u) << m.text;
            EXPECT_EQ(m.text.find(" 126."), std::string::npos) << "the file exists";
        }
        EXPECT_EQ(m.title, "Chyba");
        // _Init runs before the second export is looked up.
        EXPECT_EQ(StateOfLoadedLibrary().inits, c.initsBefore);
        // The empty host form is gone: the next command tries again.
        EXPECT_EQ(WPorovDB(), nullptr);
        EXPECT_EQ(FPorovDB(), nullptr);
        EXPECT_FALSE(HostIsPopup());
    }
}

TEST_F(PorovDB, TheLibrarysWindowFillsTheHostForm) {
    // A library of the same name in the working folder is never taken.
    const fs::path cwd = fs::current_path();
    const std::string work = MakeTempDir("work");
    // A complete library lies in the working folder while the configured folder is empty, so error
    // 126 proves that only the configured one was searched.
    fs::copy_file(std::string(TRX_KVADRIX_DIR) + "/kvadrix_full/Kvadrix.so", work + "/Kvadrix.so");
    fs::current_path(work);
    SetTam3KReaderDir(TVXString((MakeTempDir("lib") + "/").c_str()));
    {
        MessageBoxRecorder boxes;
        main->DPorovnavaciClick();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Nepodařilo se otevřít DLL. Kód chyby: 126.");
    }
    fs::current_path(cwd);

    SetTam3KReaderDir(LibraryDir("full"));
    MessageBoxRecorder boxes;
    main->DPorovnavaciClick();
    EXPECT_TRUE(boxes.Shown().empty());
    TFPorovDB* form = WPorovDB();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(FPorovDB(), form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(HostIsPopup());
    QWidget* window = form->DBWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "KvadrixWindow");
    EXPECT_EQ(window->parentWidget(), form);

    LibraryState s = StateOfLoadedLibrary();
    EXPECT_EQ(s.inits, 1);
    EXPECT_EQ(s.frames, 1);
    // Equal counts on both sides show that the library received the program's own registry.
    EXPECT_EQ(s.classes, TVXDataClass::classes->Count());
    EXPECT_EQ(s.namesMatch, 1);
    EXPECT_EQ(s.superDataVersion, 0) << "the exchange classes are registered";
    // The library's pointers come back as void*. Converting to QWidget* first compares the address
    // of that base part, which can differ from the address of the whole object.
    EXPECT_EQ(s.main, static_cast<QWidget*>(main.get()));
    EXPECT_EQ(s.application, static_cast<QWidget*>(main.get()));
    EXPECT_EQ(s.host, static_cast<QWidget*>(form));

    form->resize(640, 360);
    QTest::qWait(50);
    EXPECT_EQ(window->geometry(), form->rect()) << "the library's window fills the client area";
    ExpectPicture(form, "porovdb");

    // A second command shows the same form; the library is not asked again.
    void* library = KvadrixLibrary();
    main->DPorovnavaciClick();
    EXPECT_EQ(WPorovDB(), form);
    EXPECT_EQ(StateOfLoadedLibrary().inits, 1);

    // Closed, the form goes; the next command makes a new one on the loaded library.
    form->Close();
    // Closing does not have to delete the form at once; the wait runs the event loop before the
    // pointer is checked.
    QTest::qWait(20);
    EXPECT_EQ(WPorovDB(), nullptr);
    main->DPorovnavaciClick();
    ASSERT_NE(WPorovDB(), nullptr);
    EXPECT_EQ(KvadrixLibrary(), library);
    s = StateOfLoadedLibrary();
    // The library stayed loaded, so its counters go on from 1: the new form runs both exports once
    // more.
    EXPECT_EQ(s.inits, 2);
    EXPECT_EQ(s.frames, 2);
    EXPECT_TRUE(boxes.Shown().empty());
}

} // namespace
