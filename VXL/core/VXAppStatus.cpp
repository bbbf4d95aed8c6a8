/*
 * Records the application's windows in three lists (document, child and popup windows), tracks
 * which window and document are active, and opens files as documents. Documents gets one entry for
 * each registered document window, so a document shown twice stands there twice, and it is deleted
 * when its last window record goes. Methods that may change ActiveWindow hold an ActiveWatch,
 * which calls OnActiveWindowChanged after their work is done. OpenDocument creates documents by
 * class name and keeps only those that got a window.
 */
#include "VXAppStatus.h"

#include "VXDocument.h"
#include "VXFiles.h"
#include "VXMessageBox.h"
#include "VXWindowHooks.h"

#include <algorithm>
#include <memory>

TVXAppStatus* VXLBasedApplication = nullptr;

namespace {

// Reports a change of the active window when the scope ends.
class ActiveWatch {
public:
    explicit ActiveWatch(TVXAppStatus& app) : app_(app), before_(app.ActiveWindow) {}
    // Only the values at both ends of the scope are compared, so a change that is undone in
    // between is not reported. The callback must not throw, because it runs in a destructor.
    ~ActiveWatch() {
        if (app_.ActiveWindow != before_ && app_.OnActiveWindowChanged) app_.OnActiveWindowChanged();
    }
    ActiveWatch(const ActiveWatch&) = delete;
    ActiveWatch& operator=(const ActiveWatch&) = delete;

private:
    TVXAppStatus& app_;
    TVXForm* before_;
};

} // namespace

TVXAppStatus::TVXAppStatus() {
    VXLBasedApplication = this;
}

TVXAppStatus::~TVXAppStatus() {
    // A later instance may have taken over the pointer; it must then stay.
    if (VXLBasedApplication == this) VXLBasedApplication = nullptr;
    std::vector<TVXDocument*> documents;
    // Documents is already empty while the destructors run, so code they call finds no
    // half-deleted entries there.
    documents.swap(Documents);
    // A document with two windows is listed twice but may be deleted only once: A, B, A is sorted
    // to A, A, B and reduced to A, B.
    std::sort(documents.begin(), documents.end());
    documents.erase(std::unique(documents.begin(), documents.end()), documents.end());
    for (TVXDocument* doc : documents)
        delete doc;
}

void TVXAppStatus::InsertDocWnd(TVXForm* window, TVXDocument* document) {
    const ActiveWatch watch(*this);
    DocWindows.push_back({window, document});
    Documents.push_back(document);
    ActiveWindow = window;
    ActiveDocument = document;
    // With several windows, the document points at the one registered last.
    if (document) document->Window = window;
}

void TVXAppStatus::InsertChildWnd(TVXForm* window, TVXForm* parent) {
    const ActiveWatch watch(*this);
    TVXDocument* document = nullptr;
    // The search runs backwards, so the latest record of the parent counts. A parent that is not a
    // document window leaves the document null, and ActiveDocument becomes null with it.
    for (auto it = DocWindows.rbegin(); it != DocWindows.rend(); ++it) {
        if (it->Window != parent) continue;
        document = it->Document;
        break;
    }
    ChildWindows.push_back({window, parent, document});
    ActiveWindow = window;
    ActiveDocument = document;
}

void TVXAppStatus::InsertPopupWnd(TVXForm* window) {
    PopupWindows.push_back(window);
}

// A window found in neither list, such as a popup, becomes active while ActiveDocument stays as it
// was.
void TVXAppStatus::ChangeActiveWnd(TVXForm* window) {
    const ActiveWatch watch(*this);
    ActiveWindow = window;
    for (const TVXDocWindow& r : DocWindows) {
        if (r.Window != window) continue;
        ActiveDocument = r.Document;
        return;
    }
    for (const TVXChildWindow& r : ChildWindows) {
        if (r.Window != window) continue;
        ActiveDocument = r.Document;
        return;
    }
}

bool TVXAppStatus::DeleteDocWnd(TVXForm* window) {
    const ActiveWatch watch(*this);
    auto record = std::find_if(DocWindows.begin(), DocWindows.end(),
                               [window](const TVXDocWindow& r) { return r.Window == window; });
    if (record == DocWindows.end()) return false;
    TVXDocument* document = record->Document;
    if (ActiveWindow == window) ActiveWindow = nullptr;
    // This happens even when another window still shows the document; ActiveDocument then stays
    // null until a later activation or registration sets it.
    if (ActiveDocument == document) ActiveDocument = nullptr;
    DocWindows.erase(record);
    // Removes one entry only, to match the one window record: A, A becomes A while the second
    // window is open.
    auto entry = std::find(Documents.begin(), Documents.end(), document);
    if (entry != Documents.end()) Documents.erase(entry);
    // A document shown in a second window lives on until its last window goes.
    const bool stillShown = std::any_of(DocWindows.begin(), DocWindows.end(),
                                        [document](const TVXDocWindow& r) { return r.Document == document; });
    if (!stillShown && document) {
        // The child windows stay recorded, but never again point at the freed document.
        for (TVXChildWindow& child : ChildWindows)
            if (child.Document == document) child.Document = nullptr;
        // The window's record, its Documents entry and the active pointers were dealt with above,
        // before the destructor runs.
        delete document;
    }
    return true;
}

// ActiveDocument is left alone, since the document does not depend on its child windows.
bool TVXAppStatus::DeleteChildWnd(TVXForm* window) {
    const ActiveWatch watch(*this);
    auto record = std::find_if(ChildWindows.begin(), ChildWindows.end(),
                               [window](const TVXChildWindow& r) { return r.Window == window; });
    if (record == ChildWindows.end()) return false;
    if (ActiveWindow == window) ActiveWindow = nullptr;
    ChildWindows.erase(record);
    return true;
}

bool TVXAppStatus::DeletePopupWnd(TVXForm* window) {
    const ActiveWatch watch(*this);
    auto record = std::find(PopupWindows.begin(), PopupWindows.end(), window);
    if (record == PopupWindows.end()) return false;
    if (ActiveWindow == window) ActiveWindow = nullptr;
    PopupWindows.erase(record);
    return true;
}

bool TVXAppStatus::DeleteWnd(TVXForm* window) {
    const ActiveWatch watch(*this);
    // Clearing this before the calls below means their own watches see no change from it, so the
    // outer watch reports the removal once, at the end. It is cleared even when no list holds the
    // window and the answer is false.
    if (ActiveWindow == window) ActiveWindow = nullptr;
    return DeleteDocWnd(window) || DeleteChildWnd(window) || DeletePopupWnd(window);
}

uint32_t TVXAppStatus::GetNumChildWnd4Parent(TVXForm* parent) const {
    return static_cast<uint32_t>(
        std::count_if(ChildWindows.begin(), ChildWindows.end(),
                      [parent](const TVXChildWindow& r) { return r.Parent == parent; }));
}

// The index counts only this parent's windows, in order of registration: with parents P, Q, P,
// index 1 for P gives the third record.
TVXForm* TVXAppStatus::GetChildWindow4Parent(TVXForm* parent, uint32_t index) const {
    for (const TVXChildWindow& r : ChildWindows) {
        if (r.Parent != parent) continue;
        if (index == 0) return r.Window;
        --index;
    }
    return nullptr;
}

bool TVXAppStatus::GetActive() const {
    return WindowHooks().ApplicationActive();
}

void TVXAppStatus::AddMRUItem(const TVXString& path) {
    MRUList.insert(MRUList.begin(), path);
    // The scan starts behind the new first entry so that it survives: adding b to a, b, c gives b,
    // a, b, c and then b, a, c.
    MRUList.erase(std::remove(MRUList.begin() + 1, MRUList.end(), path), MRUList.end());
}

// Skipped entries do not use up the index: if a is open and b is missing, index 1 of a, b, c, d
// gives d.
TVXString TVXAppStatus::GetMRUItem(uint32_t index) const {
    for (const TVXString& path : MRUList) {
        if (!FileExist(path)) continue;
        const bool open = std::any_of(Documents.begin(), Documents.end(),
                                      [&path](const TVXDocument* d) { return d && d->FileName == path; });
        if (open) continue;
        if (index == 0) return path;
        --index;
    }
    return TVXString();
}

TVXString TVXAppStatus::GetDocFilter() const {
    // Captions and patterns alternate between the bars, and semicolons join the patterns of one
    // entry, so an edit must keep the pairs whole.
    return "Posudky a odhady programu Tamvaronix (*.pos)|*.pos|Textové dokumenty (*.rtf)|*.rtf|"
           "Fotografie, obrázky |*.eps;*.pbm;*.pgm;*.ppm;*.png;*.jpeg;*.jpg;*.afi;*.vst;*.tga;*.dcx;"
           "*.pcc;*.pcx;*.tiff;*.tif;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|"
           "Záložní soubory programu Tamvaronix (*.bak)|*.bak"_vx;
}

void TVXAppStatus::OpenDocument(TVXString path, uint32_t kind) {
    if (kind == NaN_Dword) {
        TVXString extension = ::GetExtension(path);
        // Upper case makes the comparison ignore the case of the extension; an unknown or absent
        // one ends up as a picture.
        extension.ToUpper();
        if (extension == "POS" || extension == "BAK")
            kind = kDocReview;
        else if (extension == "RTF")
            kind = kDocText;
        else
            kind = kDocPicture;
    }
    const char* className = kind == kDocReview    ? "TVXReview"
                            : kind == kDocText    ? "TVXTextDocument"
                            : kind == kDocPicture ? "TVXFotoDocument"
                                                  : nullptr;
    if (!className) return;
    // An unregistered class name gives null here and opens nothing; an object that is no document
    // is freed by the pointer on return.
    std::unique_ptr<TVXBasic> made(TVXClass(className).CreateInstance());
    auto* doc = dynamic_cast<TVXDocument*>(made.get());
    if (!doc) return;
    // From here InsertDocWnd decides the ownership: once it has set Window, the document belongs
    // to Documents.
    made.release();
    doc->ReadFromFile(path);
    // Already open elsewhere (only shown) or failed before its window: never registered.
    if (!doc->Window) delete doc;
}

int TVXAppStatus::MessageBoxA(const TVXString& text, const TVXString& caption, int flags) {
    return VXMessageBox(text, caption, static_cast<uint32_t>(flags));
}
