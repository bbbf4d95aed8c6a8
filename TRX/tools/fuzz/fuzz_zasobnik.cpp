// Feeds arbitrary bytes to the text store as the valuer's "zasobnik.dat": it loads (or recovers
// with its message), takes a new text, saves, and loads again. A crash, a sanitizer report or an
// exception is a finding, and so is a save after which the added text is missing.

#include "TestUtils.h"
#include "VXBasic.h"
#include "VXMessageBox.h"
#include "ZasobnikTextu.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string userFile = [] {
        // The store's folders lie below the sandbox that TRX_ROOT names.
        VXLibraryInit();
        SetMessageBoxHook([](const TVXString&, const TVXString&, uint32_t) { return IDOK; });
        TZasobnikTextu::MakerFolder() = testutils::MakeTempDir("program") + "/";
        const std::string path = TZasobnikTextu::UserFilePath();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        return path;
    }();
    const std::string dir = userFile.substr(0, userFile.rfind('/') + 1);
    for (const char* name : {"zasobnik.bak", "zasobnik.err"})
        std::filesystem::remove(dir + name);
    testutils::WriteBytes(userFile, std::string(reinterpret_cast<const char*>(data), size));
    {
        TZasobnikTextu store;
        store.Load();
        ZTItem item;
        item.Name = "Novy";
        item.Category = 1;
        item.Modified = true;
        item.Text = std::make_unique<TMemoryStream>();
        item.Text->WriteBuffer("{\\rtf1 x}", 9);
        store.AddItem(std::move(item));
        store.Save();
    }
    TZasobnikTextu store;
    store.Load();
    bool found = false;
    for (size_t i = 0; i < store.ItemCount(); ++i)
        if (store.GetItem(i).Name == TVXString("Novy")) {
            store.LoadText(i);
            const TMemoryStream* text = store.GetItem(i).Text.get();
            found = text && text->Bytes().size() == 9;
        }
    if (!found) std::abort();
    return 0;
}
