/*
 * Shows the comparables database's window, which a library loaded at run time creates, inside a
 * host form of the program. The menu command finds or makes the form, loads the library once into
 * a process-wide slot, hands it a table of callbacks onto the data class registry, and asks it for
 * a window that the form then takes over. The two form variables tell whether a form is open; the
 * form clears them itself as it closes or is destroyed.
 */
#include "PorovDB.h"

#include "Kvadrix.h"
#include "MainWindow.h"
#include "Review.h"
#include "VXAppStatus.h"
#include "VXDataClass.h"
#include "VXFiles.h"
#include "VXMessageBox.h"
#include "VXPath.h"

#include <QVBoxLayout>

#include <cerrno>
#include <dlfcn.h>

namespace {

void*& LibrarySlot() {
    static void* library = nullptr;
    return library;
}

uint32_t HostCount(void*) {
    return TVXDataClass::classes ? TVXDataClass::classes->Count() : 0;
}

// With 3 classes index 3 yields null, as does any index while there is no registry.
const char* HostNameAt(void*, uint32_t index) {
    TVXDataClassRegistry* classes = TVXDataClass::classes;
    return classes && index < classes->Count() ? classes->KeyAt(index) : nullptr;
}

// -1 answers both a null name and a name that no data class has.
int32_t HostVersion(void*, const char* name) {
    const TVXDataClass* dc = name ? TVXDataClass::FindDataClass(name) : nullptr;
    return dc ? dc->GetVersion() : -1;
}

const TRXDataClassHost& DataClassHost() {
    // Static, so that the pointer given to the library's init stays valid after that call returns.
    static const TRXDataClassHost host{sizeof(TRXDataClassHost), nullptr, &HostCount, &HostNameAt,
                                       &HostVersion};
    return host;
}

void ShowLibraryError(const TVXString& text) {
    VXMessageBox(text, "Chyba"_vx, MB_OK | MB_ICONSTOP);
}

// Loaded by absolute path from the program's library folder only; a library of that name in the
// working folder or on the search path is never taken. 0 when loaded, else the error code.
uint32_t LoadKvadrix() {
    if (LibrarySlot()) return 0;
    const TVXString path = Tam3KReaderDir() + kKvadrixLibrary;
    if (!FileExist(path)) return 126;
    // dlopen need not set errno when it fails: an old value would be reported as the cause, so it
    // is cleared, and ENOEXEC fills in when none was set.
    errno = 0;
    void* library = ::dlopen(NativePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return SystemErrorFromErrno(errno ? errno : ENOEXEC);
    LibrarySlot() = library;
    return 0;
}

} // namespace

TFPorovDB*& FPorovDB() {
    static TFPorovDB* form = nullptr;
    return form;
}

TFPorovDB*& WPorovDB() {
    static TFPorovDB* form = nullptr;
    return form;
}

void* KvadrixLibrary() {
    return LibrarySlot();
}

void ForgetKvadrixLibrary() {
    if (LibrarySlot()) ::dlclose(LibrarySlot());
    LibrarySlot() = nullptr;
}

TFPorovDB::TFPorovDB(QWidget* parent) : TVXChildForm(parent) {
    setObjectName(QStringLiteral("FPorovDB"));
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Databáze cen porovnatelných nemovitostí"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    OnClose = [this](TVXForm*, TCloseAction& action) {
        action = caFree;
        // Cleared at the close, so a command given before the form is destroyed builds a new form.
        if (WPorovDB() == this) WPorovDB() = nullptr;
    };
    resize(800, 560);
    Loaded();
}

TFPorovDB::~TFPorovDB() {
    if (WPorovDB() == this) WPorovDB() = nullptr;
    if (FPorovDB() == this) FPorovDB() = nullptr;
}

void TFPorovDB::SetDBWindow(QWidget* window) {
    // The same window given again must stop here, or the next line would delete it before it is
    // put back.
    if (window == window_) return;
    delete window_;
    window_ = window;
    if (!window) return;
    window->setParent(this);
    // Plain widget flags make it a child area instead of a window of its own; reparenting hides a
    // widget, hence the show() below.
    window->setWindowFlags(Qt::Widget);
    layout()->addWidget(window);
    window->show();
}

void TFMainWindow::DPorovnavaciClick() {
    if (!WPorovDB()) {
        auto* form = new TFPorovDB(this);
        FPorovDB() = form;
        if (TamApplication) {
            TamApplication->InsertPopupWnd(form);
            TamApplication->ChangeActiveWnd(form);
        }
        WPorovDB() = form;
        // A host form without the library's window is of no use: it goes, and the next command
        // tries again.
        const auto fail = [form](const TVXString& text) {
            if (!text.IsEmpty()) ShowLibraryError(text);
            // The destructor clears both form variables. The form is gone after this, so each
            // caller returns at once.
            delete form;
        };
        if (const uint32_t code = LoadKvadrix()) {
            TVXString text = "Nepodařilo se otevřít DLL. Kód chyby: "_vx;
            text.PrintF(text.Length(), "%u.", code);
            fail(text);
            return;
        }
        auto init = reinterpret_cast<TKvadrixInitFunc>(::dlsym(LibrarySlot(), kKvadrixInitExport));
        if (!init) {
            fail("Nepodařilo se v DLL najít funkci Init()."_vx);
            return;
        }
        // Runs for every new form, not just after the first load, since the library stays loaded
        // between forms.
        init(&DataClassHost(), static_cast<QWidget*>(this));
        auto frame =
            reinterpret_cast<TKvadrixGetPorovDBFrameFunc>(::dlsym(LibrarySlot(), kKvadrixFrameExport));
        if (!frame) {
            fail("Nepodařilo se v DLL najít funkci GetPorovDBFrame()."_vx);
            return;
        }
        auto* window = static_cast<QWidget*>(frame(static_cast<QWidget*>(this), static_cast<QWidget*>(form)));
        if (!window) {
            fail(TVXString());
            return;
        }
        form->SetDBWindow(window);
    }
    WPorovDB()->show();
    WPorovDB()->raise();
    WPorovDB()->Activate();
}
