/*
 * Exercises the bookkeeping of windows, documents and recent files, using empty window objects and
 * documents of a small templated class. Windows stay in a static list until the program ends, so
 * their pointers can still be compared after the status has dropped them, while a shared counter
 * shows when documents are freed. TClosingHooks takes the place of the window tier, and a recorder
 * catches message boxes. Each test has a TVXAppStatus of its own, which sets the global
 * VXLBasedApplication while it lives, so two of them should not overlap.
 */
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXConfig.h"
#include "VXDocument.h"
#include "VXMessageBox.h"
#include "VXStream.h"
#include "VXStreamIO.h"
#include "VXWindowHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using testutils::MessageBoxRecorder;
using testutils::WriteBytes;

// The test's own windows: the library only ever holds them as opaque pointers.
class TVXForm {};

namespace {

// Holding the windows by unique_ptr keeps their addresses fixed when the vector grows.
std::vector<std::unique_ptr<TVXForm>>& Windows() {
    static std::vector<std::unique_ptr<TVXForm>> windows;
    return windows;
}

// The list keeps ownership, so a caller must not delete the result. As no window is freed during
// the run, a new one can never get the address of a closed one and pass for it in a comparison.
TVXForm* NewWindow() {
    Windows().push_back(std::make_unique<TVXForm>());
    return Windows().back().get();
}

// A function outside the template, so that all kinds share one count. A static member of TKindDoc
// would give each kind a separate one.
int& LiveDocuments() {
    static int live = 0;
    return live;
}

// One class per document kind; each remembers the kind it was created as.
template <int Kind> class TKindDoc : public TVXDocument {
public:
    // Exists once for each Kind, and is null until RegisterKinds has run.
    static _class_description* class_desc;
    _class_description* _get_class_desc() const override { return class_desc; }
    static TVXBasic* CreateObj() { return new TKindDoc(); }
    TKindDoc() { ++LiveDocuments(); }
    ~TKindDoc() override { --LiveDocuments(); }
    // The :: is needed: a plain Write would find this member function and not the free one for
    // streams.
    void Write(TStream* s) const override { ::Write(s, uint32_t(Kind)); }
    void Read(TStream* s) override { ::Read(s, stored); }
    TVXForm* CreateDocWindow() override { return NewWindow(); }
    uint32_t stored = 0;
};
template <int Kind> _class_description* TKindDoc<Kind>::class_desc = nullptr;

// Ties the kind numbers to class names: 1 is TVXReview, 2 TVXTextDocument, 3 TVXFotoDocument.
// OpenDocument can make these classes only after this has run.
void RegisterKinds() {
    static bool done = false;
    if (done) return;
    done = true;
    TKindDoc<1>::class_desc =
        TVXClass::RegistryClass("TVXReview", "TVXDocument", &TKindDoc<1>::CreateObj, nullptr);
    TKindDoc<2>::class_desc =
        TVXClass::RegistryClass("TVXTextDocument", "TVXDocument", &TKindDoc<2>::CreateObj, nullptr);
    TKindDoc<3>::class_desc =
        TVXClass::RegistryClass("TVXFotoDocument", "TVXDocument", &TKindDoc<3>::CreateObj, nullptr);
}

// Calls the constructor directly, so it works without RegisterKinds. Once inserted with a window,
// the document belongs to the application status, which frees it with that window.
TVXDocument* NewDoc(const char* file = "") {
    auto* d = new TKindDoc<1>();
    d->FileName = file;
    return d;
}

// Installs itself when made and puts the earlier hooks back when destroyed, so several of these
// must end in reverse order, as locals do.
class TClosingHooks : public TVXWindowHooks {
public:
    TClosingHooks() { previous_ = SetWindowHooks(this); }
    ~TClosingHooks() override { SetWindowHooks(previous_); }
    // As the form base does: close the children first, then leave the application status.
    void CloseWindow(TVXForm* w) override {
        // Comes back into CloseWindow for each child, so closed lists the deepest windows first
        // and w after its children.
        VXCloseChildWindows(w);
        closed.push_back(w);
        VXFormDestroyed(w);
    }
    bool ApplicationActive() override { return true; }
    std::vector<TVXForm*> closed;

private:
    TVXWindowHooks* previous_;
};

} // namespace

TEST(AppStatus, GlobalInstanceAndFilter) {
    EXPECT_EQ(VXLBasedApplication, nullptr);
    {
        // The inner block ends the status before the last check, which expects the global pointer
        // to be null again.
        TVXAppStatus app;
        EXPECT_EQ(VXLBasedApplication, &app);
        EXPECT_EQ(app.MaxMRUItems, 4u);
        EXPECT_EQ(app.GetDocumentCount(), 0);
        EXPECT_FALSE(app.GetActive()); // no window tier installed
        const std::string filter = VXToUtf8(app.GetDocFilter());
        EXPECT_EQ(
            filter,
            "Posudky a odhady programu Tamvaronix (*.pos)|*.pos|Textové dokumenty (*.rtf)|*.rtf|Fotografie, "
            "obrázky |*.eps;*.pbm;*.pgm;*.ppm;*.png;*.jpeg;*.jpg;*.afi;*.vst;*.tga;*.dcx;*.pcc;*.pcx;*.tiff;"
            "*.tif;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|Záložní soubory programu Tamvaronix "
            "(*.bak)|*.bak");
        // Each entry is a caption and a pattern joined by a bar: four bars within the entries and
        // three between them make 7.
        EXPECT_EQ(std::count(filter.begin(), filter.end(), '|'), 7); // four entries
        app.SetRecoveryDir(TVXString("/r/"));
        EXPECT_EQ(app.GetRecoveryDir(), TVXString("/r/"));
        MessageBoxRecorder boxes(IDNO);
        EXPECT_EQ(app.MessageBoxA(TVXString("text"), TVXString("caption"), MB_YESNO), IDNO);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].flags, uint32_t(MB_YESNO));
        // Declared after app and so destroyed before it. GetActive now passes on the answer of
        // these hooks.
        TClosingHooks hooks;
        EXPECT_TRUE(app.GetActive());
    }
    EXPECT_EQ(VXLBasedApplication, nullptr);
}

TEST(AppStatus, RecentFilesSkipOpenAndMissingOnes) {
    const std::string dir = testutils::MakeTempDir("mru");
    const std::string x = dir + "/x.pos", y = dir + "/y.pos", z = dir + "/z.pos";
    WriteBytes(x, "x");
    WriteBytes(y, "y");
    TVXAppStatus app;
    // An item goes to the front, and one already listed moves there: a, then b, a, then a, b.
    app.AddMRUItem(TVXString("a"));
    app.AddMRUItem(TVXString("b"));
    app.AddMRUItem(TVXString("a"));
    EXPECT_EQ(app.MRUList, (std::vector<TVXString>{TVXString("a"), TVXString("b")}));

    app.MRUList.clear();
    // The list ends up as the empty text, x, y, z. z was never written to disk and y is opened
    // below, so x is the one file left to offer, at index 0.
    for (const std::string& p : {z, y, x, std::string()})
        app.AddMRUItem(TVXString(p.c_str()));
    EXPECT_EQ(app.MRUList.size(), 4u); // the empty text is kept, never offered
    app.InsertDocWnd(NewWindow(), NewDoc(y.c_str()));
    EXPECT_EQ(app.GetMRUItem(0), TVXString(x.c_str()));
    EXPECT_EQ(app.GetMRUItem(1), TVXString(""));
    EXPECT_EQ(app.GetMRUItem(4), TVXString(""));
    // The list has no limit of its own; MaxMRUItems only says how many are offered.
    for (int i = 0; i < 10; ++i)
        app.AddMRUItem(TVXString(std::to_string(i).c_str()));
    // The 4 items from before plus 10 new names, none of which was in the list.
    EXPECT_EQ(app.MRUList.size(), 14u);
}

TEST(AppStatus, WindowsChildrenPopupsAndTheActiveOne) {
    // The counter is shared by the tests of this program, so the later check is relative to this
    // start.
    const int live = LiveDocuments();
    TVXAppStatus app;
    // tool is never inserted, so the status does not know it, neither as a parent nor as an active
    // window.
    TVXForm *w1 = NewWindow(), *w2 = NewWindow(), *tool = NewWindow();
    TVXDocument *d1 = NewDoc("/d/1.pos"), *d2 = NewDoc("/d/2.pos");
    app.InsertDocWnd(w1, d1);
    app.InsertDocWnd(w2, d2);
    EXPECT_EQ(d1->Window, w1);
    EXPECT_EQ(app.ActiveWindow, w2);
    EXPECT_EQ(app.ActiveDocument, d2);
    EXPECT_EQ(app.GetDocumentCount(), 2);

    TVXForm *c1 = NewWindow(), *c2 = NewWindow(), *orphan = NewWindow(), *popup = NewWindow();
    // A new child becomes the active window and brings up the document of its parent.
    app.InsertChildWnd(c1, w1);
    EXPECT_EQ(app.ActiveWindow, c1);
    EXPECT_EQ(app.ActiveDocument, d1);
    app.InsertChildWnd(c2, w1);
    app.InsertChildWnd(orphan, tool); // parent is no document window
    EXPECT_EQ(app.ActiveDocument, nullptr);
    // Makes d2 active first, so the next step shows that a child without a document clears
    // ActiveDocument. Without this the pointer would be null already.
    app.ChangeActiveWnd(w2);
    EXPECT_EQ(app.ActiveDocument, d2);
    app.ChangeActiveWnd(orphan);
    EXPECT_EQ(app.ActiveWindow, orphan);
    EXPECT_EQ(app.ActiveDocument, nullptr);
    app.ChangeActiveWnd(c2);
    EXPECT_EQ(app.ActiveDocument, d1);
    app.ChangeActiveWnd(tool); // unknown: the document stays
    EXPECT_EQ(app.ActiveWindow, tool);
    EXPECT_EQ(app.ActiveDocument, d1);

    EXPECT_EQ(app.GetNumChildWnd4Parent(w1), 2u);
    EXPECT_EQ(app.GetChildWindow4Parent(w1, 0), c1);
    EXPECT_EQ(app.GetChildWindow4Parent(w1, 1), c2);
    EXPECT_EQ(app.GetChildWindow4Parent(w1, 2), nullptr);
    EXPECT_EQ(app.GetNumChildWnd4Parent(w2), 0u);

    app.InsertPopupWnd(popup);
    app.ChangeActiveWnd(popup);
    EXPECT_TRUE(app.DeleteWnd(popup));
    EXPECT_EQ(app.ActiveWindow, nullptr);
    // DeleteWnd has already removed the popup, so there is nothing left to delete.
    EXPECT_FALSE(app.DeletePopupWnd(popup));
    EXPECT_FALSE(app.DeleteWnd(NewWindow()));

    // Deleting the active document window frees its document.
    app.ChangeActiveWnd(w1);
    EXPECT_TRUE(app.DeleteWnd(w1));
    EXPECT_EQ(app.ActiveWindow, nullptr);
    EXPECT_EQ(app.ActiveDocument, nullptr);
    EXPECT_EQ(app.GetDocumentCount(), 1);
    // d1 is gone and d2 remains, out of the two documents made here.
    EXPECT_EQ(LiveDocuments(), live + 1);
    // Its children keep their records, but no longer lead to the freed document.
    EXPECT_EQ(app.GetNumChildWnd4Parent(w1), 2u);
    // Sets ActiveDocument to d2, so that activating c1 has something to clear.
    app.ChangeActiveWnd(w2);
    app.ChangeActiveWnd(c1);
    EXPECT_EQ(app.ActiveDocument, nullptr);
    EXPECT_TRUE(app.DeleteChildWnd(c1));
    EXPECT_FALSE(app.DeleteChildWnd(c1));
    EXPECT_EQ(app.ActiveWindow, nullptr);
    EXPECT_FALSE(app.DeleteDocWnd(w1));
}

TEST(AppStatus, FormsCloseTheirChildrenAndReportActivation) {
    // The lambda below captures nothing, so it can reach these variables only because they are
    // static. They keep their values between runs and are therefore set again before use.
    static TVXAppStatus* seenApp;
    static TVXForm* activeSeen;
    TVXAppStatus app;
    TClosingHooks hooks;
    TVXForm *w = NewWindow(), *c1 = NewWindow(), *c2 = NewWindow(), *grandChild = NewWindow();
    app.InsertDocWnd(w, NewDoc("/d/w.pos"));
    app.InsertChildWnd(c1, w);
    app.InsertChildWnd(c2, w);
    app.InsertChildWnd(grandChild, c1);

    seenApp = &app;
    activeSeen = nullptr;
    Globals->OnFormActive = [](QWidget*) { activeSeen = seenApp->ActiveWindow; };
    VXFormActivated(c2, nullptr);
    // The hook is global. Left in place, it would reach through seenApp into a status that ends
    // with this test.
    Globals->OnFormActive = nullptr;
    EXPECT_EQ(activeSeen, c2); // the hook runs after the application status knows

    hooks.CloseWindow(w);
    // Closing w closes c1 first, which closes grandChild before itself; then come c2 and finally
    // w.
    EXPECT_EQ(hooks.closed, (std::vector<TVXForm*>{grandChild, c1, c2, w}));
    EXPECT_TRUE(app.ChildWindows.empty());
    EXPECT_EQ(app.GetDocumentCount(), 0);
}

TEST(AppStatus, OpenDocumentChoosesTheClassByExtension) {
    RegisterKinds();
    const std::string dir = testutils::MakeTempDir("open");
    MessageBoxRecorder boxes;
    const int live = LiveDocuments();
    TVXAppStatus app;
    // NaN_Dword leaves the choice to the extension, in either letter case, and a name without one
    // opens as a photo. A given kind wins over the extension, so text2.rtf with kind 1 becomes a
    // TVXReview. Kinds 0 and 4 open nothing.
    const struct {
        const char* file;
        uint32_t kind;
        const char* className; // nullptr: nothing opens
    } rows[] = {
        {"report.bak", NaN_Dword, "TVXReview"},
        {"report.POS", NaN_Dword, "TVXReview"},
        {"text.rtf", NaN_Dword, "TVXTextDocument"},
        {"photo.JPG", NaN_Dword, "TVXFotoDocument"},
        {"readme", NaN_Dword, "TVXFotoDocument"},
        {"text2.rtf", 1, "TVXReview"},
        {"a.pos", 3, "TVXFotoDocument"},
        {"b.pos", 0, nullptr},
        {"c.pos", 4, nullptr},
    };
    int expected = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string path = dir + "/" + row.file;
        // The explicit length keeps the zero bytes. Without it the string would stop after the
        // first byte, too short for the 32-bit number that TKindDoc reads.
        WriteBytes(path, std::string("\x07\x00\x00\x00", 4));
        app.OpenDocument(TVXString(path.c_str()), row.kind);
        if (!row.className) {
            EXPECT_EQ(app.GetDocumentCount(), expected);
            continue;
        }
        // The macro evaluates its arguments once, so expected grows by one for each row that
        // opens.
        ASSERT_EQ(app.GetDocumentCount(), ++expected);
        TVXDocument* d = app.Documents.back();
        EXPECT_STREQ(d->GetName(), row.className);
        EXPECT_EQ(d->FileName, TVXString(path.c_str()));
        EXPECT_EQ(app.ActiveDocument, d);
        EXPECT_NE(d->LockStream, nullptr);
    }
    EXPECT_TRUE(boxes.Shown().empty());
    // Opened again: shown, not loaded; the extra document is freed at once.
    app.OpenDocument(TVXString((dir + "/text.rtf").c_str()));
    EXPECT_EQ(app.GetDocumentCount(), expected);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(LiveDocuments(), live + expected);
}
