// The profile manager over a real profile set in a sandboxed program folder (two templates, three
// variants, two profiles): the tree, its context menu and in-place editing, the profile commands
// through the name dialog, writing and discarding, the editing tools, the search through all
// variants and the export as RTF files.

#include "Profil.h"
#include "Vyhledat.h"

#include "RichFormat.h"
#include "RichText.h"
#include "SouborProfilu.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXConfig.h"
#include "VXFiles.h"
#include "VXListBox.h"
#include "VXMessageBox.h"
#include "VXPath.h"
#include "VXPopupMenu.h"
#include "VXReporter.h"
#include "VXRichText.h"
#include "VXSelection.h"
#include "VXStatusBar.h"
#include "VXStream.h"
#include "VXStyleCollection.h"
#include "VXTreeView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
using testutils::MessageBoxRecorder;
using testutils::ReadBytes;
using testutils::WriteBytes;

namespace {

// Wraps body as a whole RTF text in code page 1250, where \'fd is "ý" and \'e1 is "á". A last
// paragraph with the hidden word "endtemplate" is added, so each test text has a second paragraph
// after its visible one.
std::string Rtf(const std::string& body) {
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}" + body +
           "\\pard{\\v endtemplate}\\par}";
}

// Character positions the tests rely on: in "Dlouhý text [Nazev] konec" the word "text" starts at
// 7, "[" stands at 12, "Nazev" starts at 13 and "]" is at 18. In kKratka "text" starts at 7 as
// well, in kTitul at 6. Changing these texts shifts the expected hits below.
const std::string kDlouha = Rtf("\\pard Dlouh\\'fd text {\\v [Nazev]} konec\\par");
const std::string kKratka = Rtf("\\pard Kr\\'e1tk\\'fd text konec\\par");
const std::string kTitul = Rtf("\\pard Titul text\\par");

std::string Utf8(const TVXString& s) {
    return VXToUtf8(s);
}

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

std::string Bytes(const TMemoryStream* m) {
    return m ? testutils::Bytes(*m) : "<none>";
}

// Answers the next modal dialog: types text into its entry and presses its first button, or
// runs check on it first.
void AnswerDialog(const QString& text, std::function<void(QWidget*)> check = {}) {
    // The modal dialog blocks its caller, so the answer is queued first and runs once the dialog's
    // own event loop turns. Call this before the click that opens the dialog.
    QTimer::singleShot(0, [text, check] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        // Runs before the entry is overwritten, so check can still see the text the dialog opened
        // with.
        if (check) check(modal);
        auto* edit = modal->findChild<QLineEdit*>("Edit1");
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
        // The dialog for profile names calls its button "BOK", the search dialog "BVyhledat";
        // whichever is found is pressed.
        auto* ok = modal->findChild<TVXButton*>("BOK");
        if (!ok) ok = modal->findChild<TVXButton*>("BVyhledat");
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
}

// Compares each pixel with the top left one. A grab in a single colour gives false, and so does an
// empty image, because the loops do not run.
bool Varied(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0)) return true;
    return false;
}

// Each test gets its own program folder and generator. A test calls WriteSet() first and Open()
// second, since the window shows the set that the generator holds; the helpers after Open() need
// both.
struct ProfilTest : ::testing::Test {
    static void SetUpTestSuite() {
        InitGlobals();
        // The style collection is global, so it is made and filled only when there is none yet.
        if (!GlobalStyleCollection()) {
            CreateGlobalStyleCollection();
            GlobalStyleCollection()->LoadSystemStyles(TVXString(TRX_DATA_DIR "/vxstyles.ini"));
        }
    }

    // The sandboxed program folder. It ends with "/", so file names are appended directly; a test
    // that needs the bare folder name cuts the last character.
    std::string dir;
    TVXReporter reporter;
    // Owned by the fixture and deleted in TearDown(). A test in which the window closes and frees
    // itself must set this to null at its end, or the window would be deleted twice.
    TFProfil* w = nullptr;

    void SetUp() override {
        // Counts over all tests of the process, which gives the folders "prog1", "prog2" and so
        // on, and keeps files of one test out of the next.
        static int n = 0;
        dir = testutils::MakeTempDir("prog" + std::to_string(++n)) + "/";
        fs::copy_file(TRX_DATA_DIR "/emptyvar.rtf", dir + "emptyvar.rtf");
        fs::create_directories(dir + "Graphics");
        fs::copy_file(TRX_DATA_DIR "/Graphics/emptyimg.bmp", dir + "Graphics/emptyimg.bmp");
        // Both files lie in the sandbox, so the tests can compare their bytes and make writing
        // fail through the folder's permissions.
        reporter.ProfileFileName = TVXString((dir + "sysprof.dat").c_str());
        reporter.VariantFileName = TVXString((dir + "sysvar.rtf").c_str());
    }
    // The window was built on a pointer to reporter, so it goes here, before the members of the
    // fixture are destroyed. Deleting null does nothing.
    void TearDown() override { delete w; }

    // The set of the test written by the generator and read back from its files.
    void WriteSet(bool withProfiles = true) {
        auto set = std::make_unique<TSouborProfilu>();
        // Adds one variant and returns its id. The template is made on first use, so the two calls
        // for "Posudek" end up under one template.
        auto add = [&](const char* templ, const char* name, const std::string& rtf) {
            int32_t t = set->Sablony.getIdForName(Utf8ToVX(templ));
            if (t == -1) t = set->pridejSablonu(Utf8ToVX(templ));
            auto v = std::make_unique<TVariantaSablony>();
            v->Name = Utf8ToVX(name);
            v->Id = set->Varianty.NextId(false);
            v->TemplateId = t;
            v->Text = std::make_unique<TMemoryStream>();
            v->Text->WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
            // The count is kept by hand beside the list. After the three calls below it is 3, the
            // number from which the removal test starts.
            ++set->SystemVariantCount;
            // The id is read from the inserted object that Insert() returns, because v no longer
            // owns anything after the move.
            return set->Varianty.Insert(std::move(v))->Id;
        };
        const int32_t dlouha = add("Posudek", "Dlouhá", kDlouha);
        const int32_t kratka = add("Posudek", "Krátká", kKratka);
        const int32_t titul = add("Titul", "Standardní", kTitul);
        if (withProfiles) {
            set->pridejProfil("Banka"_vx, false);
            set->pridejProfil("Standard"_vx, false);
            TProfil* banka = set->Profily.getProfilByName("Banka"_vx);
            // Choices maps a template's id to the id of the chosen variant; -1 stands for no
            // choice. "Banka" therefore has a variant for "Posudek" only, while "Standard" has one
            // for both templates.
            banka->Choices[set->Sablony.getIdForName("Posudek"_vx)] = dlouha;
            banka->Choices[set->Sablony.getIdForName("Titul"_vx)] = -1;
            TProfil* standard = set->Profily.getProfilByName("Standard"_vx);
            standard->Choices[set->Sablony.getIdForName("Posudek"_vx)] = kratka;
            standard->Choices[set->Sablony.getIdForName("Titul"_vx)] = titul;
        }
        // The generator takes over the set, so the local pointers into it are not used past this
        // point. Reading the files back then makes the tests start from stored data.
        reporter.SetSouborProfilu(std::move(set));
        ASSERT_TRUE(reporter.SaveProfiles(true));
        reporter.InitProfiles(true, false);
    }

    // The window is really shown and the tree unfolded, because the helpers below work with the
    // on-screen places of nodes and with visible editors. A node inside a folded template would
    // have no rectangle to click.
    void Open() {
        w = new TFProfil(&reporter);
        w->ProgramFolder = TVXString(dir.c_str());
        w->resize(1100, 720);
        w->show();
        Tree()->expandAll();
    }

    QTreeWidget* Tree() const { return w->VXTreeView1->Tree(); }
    // Asked from the generator at each call instead of being kept in the fixture, so the tests
    // look at the set in use after discarding or reloading too.
    TSouborProfilu* Set() const { return reporter.GetSouborProfilu(); }
    // Goes from the name to the id and then to the node, not by the node's text, which may carry
    // the chosen variant in parentheses. After a renaming the old name finds nothing, so tests
    // that rename keep the node pointer.
    QTreeWidgetItem* TemplateNode(const char* name) const {
        return w->NodeOfTemplate(Set()->Sablony.getIdForName(Utf8ToVX(name)));
    }
    // Variant names are looked up within their template, so both names are needed.
    QTreeWidgetItem* VariantNode(const char* templ, const char* name) const {
        return w->NodeOfVariant(
            Set()->Varianty.getIdForName(Utf8ToVX(name), Set()->Sablony.getIdForName(Utf8ToVX(templ))));
    }
    TVariantaSablony* Variant(const char* templ, const char* name) const {
        return Set()->Varianty.Find(
            Set()->Varianty.getIdForName(Utf8ToVX(name), Set()->Sablony.getIdForName(Utf8ToVX(templ))));
    }
    // The visible items of the context menu opened over node (null: beside all nodes).
    QStringList MenuOver(QTreeWidgetItem* node) {
        // A point just above the lower edge of the viewport. With the few nodes of the test set it
        // lies below all of them.
        QPoint at(5, Tree()->viewport()->height() - 2);
        if (node) {
            // The node must be inside the viewport before its rectangle is asked for, or the point
            // would miss it.
            Tree()->scrollToItem(node);
            at = Tree()->visualItemRect(node).center() + QPoint(0, 1);
        }
        w->ContextMenuAt(at, false);
        // Collects the texts in the order of the menu's actions, so expected lists must be given
        // in that same order. The call above also sets the node on which the menu's commands work,
        // which is why tests call this before they trigger one.
        QStringList shown;
        for (QAction* a : w->PopupMenu1->actions())
            if (a->isVisible()) shown << a->text();
        return shown;
    }
    // The tree's open in-place editor, null when none is open.
    QLineEdit* NodeEditor() const {
        // The tree puts its editor into the viewport. A closed editor can still be a child there
        // until its deferred deletion runs, hence the test for visibility.
        for (QLineEdit* e : Tree()->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) return e;
        return nullptr;
    }
    // Edits the node's text in place, as typing and Enter do; false when no editor opened.
    bool EditNode(QTreeWidgetItem* node, const QString& text) {
        // For a node that may not be edited the tree opens nothing, and the missing editor is what
        // makes the result false.
        Tree()->editItem(node);
        QLineEdit* editor = NodeEditor();
        if (!editor) return false;
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The item delegate only queues the commit on Return, so the new text reaches the node
        // while events are processed. The second round handles what the first one queued.
        QApplication::processEvents();
        QApplication::processEvents();
        return true;
    }
    QTextEdit* Edit() const { return w->VXRichText1->Internal(); }
    // Also drops any selection, since setPosition() moves the anchor along. textCursor() returns a
    // copy, so the moved cursor has to be set back.
    void PutCursor(int position) {
        QTextCursor c = Edit()->textCursor();
        c.setPosition(position);
        Edit()->setTextCursor(c);
    }
};

// ---------------------------------------------------------------------------------------------

TEST_F(ProfilTest, OpeningWithoutProfilesChoosesNothing) {
    WriteSet(false);
    Open();
    EXPECT_EQ(w->windowTitle(), Q("Správa profilů - ADMIN MODE"));
    EXPECT_EQ(w->CurrentRow(), -1);
    EXPECT_TRUE(w->VXSelection1->text().isEmpty());
    EXPECT_TRUE(w->BNovy->isEnabled());
    // These commands need a chosen profile or an unwritten change, and there is neither here.
    for (TVXButton* b : {w->BPrejmenovat, w->BOdstranit, w->BKopirovat, w->BZapsat, w->BZrusit})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(TemplateNode("Posudek")->text(0), "Posudek");
    // Image 1 marks a variant that the current profile does not choose; the next test shows image
    // 2 for a chosen one.
    EXPECT_EQ(VariantNode("Posudek", "Dlouhá")->data(0, TFProfil::NodeImageRole).toInt(), 1);
    EXPECT_EQ(VariantNode("Titul", "Standardní")->data(0, TFProfil::NodeImageRole).toInt(), 1);
    EXPECT_TRUE(w->CBShowCommands->GetChecked());
    EXPECT_TRUE(w->CBShowGridlines->GetChecked());
    EXPECT_EQ(w->VXListBox1->GetCount(), GlobalStyleCollection()->Count());
    EXPECT_GT(w->VXListBox1->GetCount(), 0);
    EXPECT_FALSE(w->VXRichText1->isEnabled());
    // Without a profile no variant can be chosen for a template.
    EXPECT_FALSE(MenuOver(VariantNode("Posudek", "Dlouhá")).contains(Q("Nastavit variantu")));
}

TEST_F(ProfilTest, ChoosingAProfileMarksItsVariants) {
    WriteSet();
    Open();
    // The first profile in name order is chosen on opening.
    EXPECT_EQ(w->CurrentRow(), 0);
    EXPECT_EQ(w->VXSelection1->text(), " Banka");
    EXPECT_EQ(reporter.IdAktualnihoProfilu, Set()->Profily.getProfilByName("Banka"_vx)->Id);
    // The template's node names the chosen variant. "Titul" has the choice -1 in "Banka" and so
    // shows its bare name.
    EXPECT_EQ(TemplateNode("Posudek")->text(0), Q("Posudek (Dlouhá)"));
    EXPECT_EQ(TemplateNode("Titul")->text(0), "Titul");
    EXPECT_EQ(VariantNode("Posudek", "Dlouhá")->data(0, TFProfil::NodeImageRole).toInt(), 2);
    EXPECT_EQ(VariantNode("Posudek", "Krátká")->data(0, TFProfil::NodeImageRole).toInt(), 1);
    for (TVXButton* b : {w->BPrejmenovat, w->BOdstranit, w->BKopirovat})
        EXPECT_TRUE(b->isEnabled());
    // Opening has already set the current profile and marked the nodes, which must not count as an
    // edit.
    EXPECT_FALSE(w->Changed());

    // The choice's own menu.
    w->VXSelection1->Launch();
    auto* menu = qobject_cast<QMenu*>(w->VXSelection1->MenuWidget());
    ASSERT_NE(menu, nullptr);
    // One action for each profile in the order of the rows, so action 1 is "Standard".
    ASSERT_EQ(menu->actions().size(), 2);
    menu->actions()[1]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(w->CurrentRow(), 1);
    EXPECT_EQ(w->VXSelection1->text(), " Standard");
    EXPECT_EQ(TemplateNode("Posudek")->text(0), Q("Posudek (Krátká)"));
    EXPECT_EQ(TemplateNode("Titul")->text(0), Q("Titul (Standardní)"));
    EXPECT_EQ(VariantNode("Posudek", "Dlouhá")->data(0, TFProfil::NodeImageRole).toInt(), 1);
    EXPECT_EQ(VariantNode("Posudek", "Krátká")->data(0, TFProfil::NodeImageRole).toInt(), 2);
    // Switching the profile changes only what is shown, not the set.
    EXPECT_FALSE(w->Changed());
}

TEST_F(ProfilTest, ContextMenuOffersWhatTheNodeAllows) {
    WriteSet();
    Open();
    const QString set = Q("Nastavit variantu"), rename = Q("Přejmenovat"), newT = Q("Nová šablona"),
                  newV = Q("Nová varianta"), delT = Q("Odebrat šablonu"), delV = Q("Odebrat variantu");
    // Profile "Banka" chooses Dlouhá; "Standard" chooses Krátká and Standardní: no variant is free.
    struct Row {
        const char* templ;
        const char* variant;
        QStringList shown;
    } rows[] = {
        {"Posudek", "Dlouhá", {rename, newV}},
        {"Posudek", "Krátká", {set, rename, newV}},
        {"Posudek", nullptr, {rename, newT, newV, delT}},
        {nullptr, nullptr, {newT}},
    };
    // With "Banka" current, Dlouhá is chosen already and gets no "Nastavit variantu", while Krátká
    // does. Neither can be removed, as each is chosen by some profile. The template can go because
    // a second one exists.
    for (const Row& r : rows) {
        QTreeWidgetItem* node = !r.templ    ? nullptr
                                : r.variant ? VariantNode(r.templ, r.variant)
                                            : TemplateNode(r.templ);
        EXPECT_EQ(MenuOver(node), r.shown)
            << (r.templ ? r.templ : "-") << "/" << (r.variant ? r.variant : "-");
        // The node under the pointer becomes the one for the commands, null beside all nodes; over
        // a node the tree's selection follows.
        EXPECT_EQ(w->CurrentNode(), node);
        if (node) {
            EXPECT_EQ(Tree()->currentItem(), node);
        }
    }

    // "Nastavit variantu" moves the profile's choice.
    MenuOver(VariantNode("Posudek", "Krátká"));
    w->MNastavitVariantu->trigger();
    EXPECT_EQ(VariantNode("Posudek", "Krátká")->data(0, TFProfil::NodeImageRole).toInt(), 2);
    EXPECT_EQ(VariantNode("Posudek", "Dlouhá")->data(0, TFProfil::NodeImageRole).toInt(), 1);
    EXPECT_EQ(TemplateNode("Posudek")->text(0), Q("Posudek (Krátká)"));
    EXPECT_TRUE(w->Changed());
    // Dlouhá is now chosen by no profile and may go; the last template may not.
    EXPECT_EQ(MenuOver(VariantNode("Posudek", "Dlouhá")), (QStringList{set, rename, newV, delV}));
    // Opened only to make "Titul" the node of the following command; the list of items is not
    // needed.
    MenuOver(TemplateNode("Titul"));
    w->MOdebratSablonu->trigger();
    EXPECT_EQ(Set()->Sablony.Count(), 1);
    EXPECT_EQ(MenuOver(TemplateNode("Posudek")), (QStringList{rename, newT, newV}));
}

TEST_F(ProfilTest, NodeNamesFollowTheRenameRules) {
    WriteSet();
    Open();
    // Kept as a pointer, because the lookup by name would no longer find the node once it is
    // renamed below.
    QTreeWidgetItem* posudek = TemplateNode("Posudek");
    // A template's name is edited only after a command allowed it.
    EXPECT_FALSE(EditNode(posudek, "Jiný"));
    EXPECT_FALSE(w->Changed());

    // Renamed to its own name it keeps the chosen variant in parentheses.
    MenuOver(posudek);
    w->MPrejmenovat->trigger();
    auto* editor = NodeEditor();
    ASSERT_NE(editor, nullptr);
    // The editor opens with the bare name, without "(Dlouhá)", so the added part can never become
    // part of the name.
    EXPECT_EQ(editor->text(), "Posudek");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(posudek->text(0), Q("Posudek (Dlouhá)"));

    // Another template's name, in other letter case too, is refused; a new one is taken.
    for (const char* name : {"Titul", "TITUL"}) {
        // Each attempt goes through the menu command again, because that command is what opens the
        // name of a template for editing.
        MenuOver(posudek);
        w->MPrejmenovat->trigger();
        ASSERT_NE(NodeEditor(), nullptr);
        NodeEditor()->setText(name);
        QTest::keyClick(NodeEditor(), Qt::Key_Return);
        QApplication::processEvents();
        // Read from the set through the node's id, not from the tree, to show that the refused
        // name did not reach the data.
        EXPECT_EQ(Utf8(Set()->Sablony.Find(posudek->data(0, TFProfil::NodeIdRole).toInt())->Name), "Posudek");
    }
    MenuOver(posudek);
    w->MPrejmenovat->trigger();
    NodeEditor()->setText(Q("Znalecký posudek"));
    QTest::keyClick(NodeEditor(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(posudek->text(0), Q("Znalecký posudek (Dlouhá)"));
    EXPECT_TRUE(Set()->Sablony.Existuje("Znalecký posudek"_vx));

    // Variants: a sibling's name is refused, any other taken; the chosen one shows on its template.
    QTreeWidgetItem* dlouha = w->NodeOfVariant(
        Set()->Varianty.getIdForName("Dlouhá"_vx, posudek->data(0, TFProfil::NodeIdRole).toInt()));
    // A variant's name can be edited without a command first, so the editor opens and the call is
    // true even where the name is then refused and the old one restored.
    ASSERT_TRUE(EditNode(dlouha, Q("Krátká")));
    EXPECT_EQ(dlouha->text(0), Q("Dlouhá"));
    ASSERT_TRUE(EditNode(dlouha, Q("Podrobná")));
    EXPECT_EQ(dlouha->text(0), Q("Podrobná"));
    EXPECT_EQ(posudek->text(0), Q("Znalecký posudek (Podrobná)"));
    EXPECT_TRUE(w->Changed());

    // A new template starts nameless and editing; a second nameless one cannot be had.
    w->ContextMenuAt(QPoint(5, Tree()->viewport()->height() - 2), false);
    w->MNovaSablona->trigger();
    // Two templates from the set and the new one. It counts from the start, even though its name
    // is still being typed.
    EXPECT_EQ(Set()->Sablony.Count(), 3);
    editor = NodeEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // Leaves the new template without a name, so the second command meets a nameless one and adds
    // nothing.
    QTest::keyClick(editor, Qt::Key_Escape);
    w->MNovaSablona->trigger();
    EXPECT_EQ(Set()->Sablony.Count(), 3);
    EXPECT_EQ(Tree()->topLevelItemCount(), 3);
    // The new template has brought an entry into the choices of every profile, not only of the
    // current one: two from the set and one more.
    for (const auto& p : {Set()->Profily.Items(0), Set()->Profily.Items(1)})
        EXPECT_EQ(p->Choices.size(), 3u);
}

TEST_F(ProfilTest, NewVariantStartsWithTheEmptyTextOnA4) {
    WriteSet();
    Open();
    // Opened over a variant, the command adds the new one to the template of that variant.
    MenuOver(VariantNode("Titul", "Standardní"));
    w->MNovaVarianta->trigger();
    QTreeWidgetItem* titul = TemplateNode("Titul");
    ASSERT_EQ(titul->childCount(), 2);
    // The new node is put behind "Standardní", so it is child 1.
    QTreeWidgetItem* node = titul->child(1);
    EXPECT_EQ(Tree()->currentItem(), node);
    EXPECT_EQ(node->data(0, TFProfil::NodeImageRole).toInt(), 1);
    EXPECT_TRUE(w->VXRichText1->isEnabled());
    // The stored text is the file byte for byte, although the editor shows it with its own page
    // setup. The A4 page and margins checked below are thus not yet part of the text.
    EXPECT_EQ(Bytes(Set()->Varianty.Find(node->data(0, TFProfil::NodeIdRole).toInt())->Text.get()),
              ReadBytes(dir + "emptyvar.rtf"));
    const TRichPageLayout& page = w->VXRichText1->Editor().Document().Page;
    EXPECT_EQ(page.PageSize, wp_DinA4);
    // The right margin is the narrow one; the other three are equal.
    EXPECT_EQ(page.MarginRight, 1134);
    EXPECT_EQ(page.MarginLeft, 1417);
    EXPECT_EQ(page.MarginTop, 1417);
    EXPECT_EQ(page.MarginBottom, 1417);
    // Naming it counts as a change; adding it did not.
    EXPECT_FALSE(w->Changed());
    auto* editor = NodeEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText(Q("Nová"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Utf8(Set()->Varianty.Find(node->data(0, TFProfil::NodeIdRole).toInt())->Name), "Nová");
    EXPECT_TRUE(w->Changed());
    // Made of the template's node text and the variant's name. "Titul" has no chosen variant in
    // "Banka", so no parentheses stand between them.
    EXPECT_EQ(w->StatusBar1->PanelText(0), Q("Upravovaná šablona: Titul - Nová"));

    // Without "emptyvar.rtf" nothing is added and the failure is shown.
    fs::remove(dir + "emptyvar.rtf");
    MessageBoxRecorder boxes;
    MenuOver(titul);
    w->MNovaVarianta->trigger();
    EXPECT_EQ(titul->childCount(), 2);
    // Exactly one box, and the number of children is still 2: the failed command left no half-made
    // node behind.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].title, "Chyba");
}

TEST_F(ProfilTest, RemovingTheOpenVariantOrTemplateMovesTheSelectionFirst) {
    WriteSet();
    Open();
    // A new, unused variant is opened and edited, then removed while it is open.
    MenuOver(TemplateNode("Posudek"));
    w->MNovaVarianta->trigger();
    // Closes the name editor that opened with the new variant, so the following keys go to the
    // text.
    QTest::keyClick(NodeEditor(), Qt::Key_Escape);
    QTreeWidgetItem* open = Tree()->currentItem();
    // The node is gone after the removal, so the id is remembered to look for the variant in the
    // set.
    const int32_t id = open->data(0, TFProfil::NodeIdRole).toInt();
    PutCursor(0);
    // The open text now differs from the stored one. The removal has to cope with this pending
    // edit of a variant that disappears.
    QTest::keyClicks(Edit(), "Novy text ");
    MenuOver(open);
    ASSERT_TRUE(w->MOdebratVariantu->isVisible());
    w->MOdebratVariantu->trigger();
    EXPECT_EQ(Set()->Varianty.Find(id), nullptr);
    EXPECT_EQ(Tree()->currentItem(), TemplateNode("Posudek"));
    EXPECT_EQ(TemplateNode("Posudek")->childCount(), 2);
    EXPECT_FALSE(w->VXRichText1->isEnabled());
    // The text typed into the removed variant must not end up in a neighbour when the selection
    // moves.
    EXPECT_EQ(Bytes(Variant("Posudek", "Dlouhá")->Text.get()), kDlouha);
    // One was added and one removed, so the count is back at 3.
    EXPECT_EQ(Set()->SystemVariantCount, 3u);

    // The template of the open variant: the neighbour is selected, the template goes with its
    // variant and choices.
    Tree()->setCurrentItem(VariantNode("Titul", "Standardní"));
    EXPECT_TRUE(w->VXRichText1->isEnabled());
    MenuOver(TemplateNode("Titul"));
    // Opening the menu has moved the selection to the template. Selecting the variant again opens
    // its text while the command still works on "Titul", which gives the case wanted here: the
    // removed template holds the open variant.
    Tree()->setCurrentItem(VariantNode("Titul", "Standardní"));
    w->MOdebratSablonu->trigger();
    EXPECT_EQ(Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(Tree()->currentItem(), TemplateNode("Posudek"));
    EXPECT_EQ(Set()->Sablony.Count(), 1);
    EXPECT_EQ(Set()->SystemVariantCount, 2u);
    // "Standard" had a choice for both templates; the one for "Titul" went with it.
    EXPECT_EQ(Set()->Profily.getProfilByName("Standard"_vx)->Choices.size(), 1u);
}

TEST_F(ProfilTest, ProfileCommandsAskForANameAndRefuseOneInUse) {
    WriteSet();
    Open();
    // Lives through the whole test and answers each box with OK. The single box counted near the
    // end therefore also shows that the refused names raised none.
    MessageBoxRecorder boxes(IDOK);
    // A name another profile has, in other letter case too, changes nothing and says nothing.
    AnswerDialog("banka", [](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), Q("Zadání jména profilu"));
        EXPECT_EQ(d->findChild<QLabel*>("Label1")->text(), Q("Zadejte jméno nového profilu:"));
    });
    // Returns only after the dialog has closed, since the answer queued above runs inside the
    // click.
    QTest::mouseClick(w->BNovy, Qt::LeftButton);
    EXPECT_EQ(Set()->Profily.Count(), 2);
    EXPECT_FALSE(w->Changed());
    AnswerDialog("STANDARD", [](QWidget* d) {
        EXPECT_EQ(d->findChild<QLabel*>("Label1")->text(), Q("Zadejte nové jméno pro profil 'Banka':"));
    });
    // "Banka" is the current profile, so the command applies to it, and "STANDARD" collides with
    // the other one.
    QTest::mouseClick(w->BPrejmenovat, Qt::LeftButton);
    EXPECT_EQ(Utf8(Set()->Profily.Items(0)->Name), "Banka");

    // Copy: the copy is chosen, with the source's choices.
    AnswerDialog(Q("Banka 2"), [](QWidget* d) {
        EXPECT_EQ(d->findChild<QLabel*>("Label1")->text(), Q("Zadejte jméno pro kopii profilu 'Banka':"));
        // The entry keeps the last text typed.
        EXPECT_EQ(d->findChild<QLineEdit*>("Edit1")->text(), "STANDARD");
    });
    QTest::mouseClick(w->BKopirovat, Qt::LeftButton);
    ASSERT_EQ(Set()->Profily.Count(), 3);
    EXPECT_EQ(w->VXSelection1->text(), " Banka 2");
    const TProfil* copy = Set()->Profily.getProfilByName("Banka 2"_vx);
    EXPECT_EQ(reporter.IdAktualnihoProfilu, copy->Id);
    // The choices are compared by content; both profiles point to the same variants, which are not
    // copied.
    EXPECT_EQ(copy->Choices, Set()->Profily.getProfilByName("Banka"_vx)->Choices);
    EXPECT_TRUE(w->Changed());

    // New profile: chosen at once; renaming it keeps it chosen under the new name.
    AnswerDialog(Q("Znalecký"));
    QTest::mouseClick(w->BNovy, Qt::LeftButton);
    EXPECT_EQ(w->VXSelection1->text(), Q(" Znalecký"));
    AnswerDialog(Q("Cenový"));
    QTest::mouseClick(w->BPrejmenovat, Qt::LeftButton);
    EXPECT_EQ(w->VXSelection1->text(), Q(" Cenový"));
    EXPECT_EQ(reporter.IdAktualnihoProfilu, Set()->Profily.getProfilByName("Cenový"_vx)->Id);
    // The row is found again after the renaming: the value in the current row is the profile's id,
    // which must still be the one the generator uses.
    EXPECT_EQ(w->ProfileTable()[w->CurrentRow()].value, reporter.IdAktualnihoProfilu);

    // Removing the chosen profile asks, then chooses the first remaining one.
    QTest::mouseClick(w->BOdstranit, Qt::LeftButton);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Chcete skutečně odstranit profil 'Cenový'?");
    EXPECT_EQ(boxes.Shown()[0].title, "Dotaz");
    // Two from the set, the copy and the new one, less the one removed.
    EXPECT_EQ(Set()->Profily.Count(), 3);
    EXPECT_EQ(w->CurrentRow(), 0);
    EXPECT_EQ(w->VXSelection1->text(), " Banka");
    EXPECT_EQ(TemplateNode("Posudek")->text(0), Q("Posudek (Dlouhá)"));
}

TEST_F(ProfilTest, EditsStayInMemoryUntilWrittenOrDiscarded) {
    WriteSet();
    Open();
    // The bytes before the edit, to show later which step touches the files.
    const std::string oldStream = ReadBytes(dir + "sysprof.dat");
    const std::string oldTexts = ReadBytes(dir + "sysvar.rtf");
    Tree()->setCurrentItem(VariantNode("Posudek", "Dlouhá"));
    // The first part is the node text of the template with its chosen variant, the second the
    // variant being edited. They agree here because "Banka" chooses the open one.
    EXPECT_EQ(w->StatusBar1->PanelText(0), Q("Upravovaná šablona: Posudek (Dlouhá) - Dlouhá"));
    EXPECT_TRUE(w->VXRichText1->isEnabled());
    EXPECT_FALSE(w->Changed());
    PutCursor(0);
    QTest::keyClicks(Edit(), "Upraveno ");
    EXPECT_TRUE(w->Changed());
    // Leaving the node keeps the edit in memory only.
    Tree()->setCurrentItem(TemplateNode("Titul"));
    EXPECT_FALSE(w->VXRichText1->isEnabled());
    EXPECT_TRUE(w->StatusBar1->PanelText(0).isEmpty());
    EXPECT_NE(Bytes(Variant("Posudek", "Dlouhá")->Text.get()).find("Upraveno"), std::string::npos);
    EXPECT_EQ(ReadBytes(dir + "sysprof.dat"), oldStream);

    // Discarding rebuilds everything from the files.
    QTest::mouseClick(w->BZrusit, Qt::LeftButton);
    // The exact source bytes are back, not a text written again by the editor.
    EXPECT_EQ(Bytes(Variant("Posudek", "Dlouhá")->Text.get()), kDlouha);
    EXPECT_FALSE(w->Changed());
    EXPECT_EQ(w->CurrentRow(), 0);
    EXPECT_EQ(Tree()->topLevelItemCount(), 2);
    EXPECT_EQ(TemplateNode("Posudek")->text(0), Q("Posudek (Dlouhá)"));

    // Writing: the open variant's text goes into the files and the next report uses it.
    Tree()->setCurrentItem(VariantNode("Posudek", "Dlouhá"));
    PutCursor(0);
    QTest::keyClicks(Edit(), "Nove zneni ");
    // Loads the template into the generator on purpose. Without this the check for an empty list
    // after writing would prove nothing.
    ASSERT_NE(reporter.ProcessTemplates("Posudek"), nullptr);
    EXPECT_FALSE(reporter.Templates().empty());
    QTest::mouseClick(w->BZapsat, Qt::LeftButton);
    EXPECT_FALSE(w->Changed());
    // The generator dropped what it had loaded, so the next report loads the new text.
    EXPECT_TRUE(reporter.Templates().empty());
    EXPECT_NE(ReadBytes(dir + "sysvar.rtf"), oldTexts);
    // A second generator on the same files reads what is really on disk, independently of the set
    // in memory.
    TVXReporter reader;
    reader.ProfileFileName = reporter.ProfileFileName;
    reader.VariantFileName = reporter.VariantFileName;
    reader.InitProfiles(true, false);
    const TSouborProfilu* back = reader.GetSouborProfilu();
    ASSERT_EQ(back->Sablony.Count(), 2);
    ASSERT_EQ(back->Varianty.Count(), 3);
    ASSERT_EQ(back->Profily.Count(), 2);
    // The ids are looked up in the set just read and not carried over from the other one.
    const int32_t posudek = back->Sablony.getIdForName("Posudek"_vx);
    const TVariantaSablony* written = back->Varianty.Find(back->Varianty.getIdForName("Dlouhá"_vx, posudek));
    ASSERT_NE(written, nullptr);
    EXPECT_NE(Bytes(written->Text.get()).find("Nove zneni"), std::string::npos);
    // The profile still points to the variant after the round trip, so text, variant and choice
    // fit together.
    EXPECT_EQ(back->Profily.getProfilByName("Banka"_vx)->Choices.at(posudek), written->Id);
    // The report takes its variant from the current profile; "Banka" leads it to Dlouhá, whose
    // text was changed.
    reporter.SetIdProfilu(Set()->Profily.getProfilByName("Banka"_vx)->Id);
    std::unique_ptr<TMemoryStream> report = reporter.ProcessTemplates("Posudek");
    ASSERT_NE(report, nullptr);
    // The report is loaded and compared as plain text, because formatting codes may split the
    // words in the raw RTF.
    TRichDocument shown;
    const std::string bytes = testutils::Bytes(*report);
    LoadRichText(shown, bytes, QStringLiteral("RTF"));
    EXPECT_TRUE(shown.Body()->toPlainText().contains("Nove zneni")) << bytes;

    // Closing with changes asks; No closes without writing.
    const std::string written1 = ReadBytes(dir + "sysvar.rtf");
    QTest::keyClicks(Edit(), "x");
    MessageBoxRecorder boxes(IDNO);
    // Becomes null by itself once the window is destroyed, so the end of the window can be seen
    // without touching freed memory.
    QPointer<TFProfil> guard(w);
    w->Close();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Data Editoru profilů nejsou uloženy - Uložit?");
    EXPECT_EQ(boxes.Shown()[0].title, "Upozornění - dotaz");
    EXPECT_EQ(ReadBytes(dir + "sysvar.rtf"), written1);
    QApplication::processEvents();
    // processEvents() does not carry out deleteLater() here, so the deferred deletions are sent
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    // The window has freed itself; without this TearDown() would delete it again.
    w = nullptr;
}

TEST_F(ProfilTest, ClosingWithChangesWritesOnYes) {
    WriteSet();
    Open();
    Tree()->setCurrentItem(VariantNode("Titul", "Standardní"));
    PutCursor(0);
    QTest::keyClicks(Edit(), "Zavreno ");
    MessageBoxRecorder boxes(IDYES);
    QPointer<TFProfil> guard(w);
    // Takes the way over the button, where the test before calls Close() directly. Both must ask
    // the question.
    QTest::mouseClick(w->BZavrit, Qt::LeftButton);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // The text was still open in the editor and never left its node, so closing has to collect it
    // before writing.
    EXPECT_NE(ReadBytes(dir + "sysvar.rtf").find("Zavreno "), std::string::npos);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    w = nullptr;
}

TEST_F(ProfilTest, AFailedWriteKeepsTheOldFilesAndTheChanges) {
    WriteSet();
    Open();
    const std::string oldStream = ReadBytes(dir + "sysprof.dat");
    const std::string oldTexts = ReadBytes(dir + "sysvar.rtf");
    Tree()->setCurrentItem(VariantNode("Titul", "Standardní"));
    PutCursor(0);
    QTest::keyClicks(Edit(), "Ztraceno? ");
    // Takes the write permission from the folder, not from the files: no file can be created or
    // replaced in it.
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    // Root writes anywhere: the write then runs as nobody in a child, which reports what it saw.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The child gets a copy of the window and its unsaved edit. Giving up root there does not
    // affect the parent, which keeps its rights for the cleanup. The child leaves through _exit(),
    // so neither TearDown() nor the rest of the tests run twice.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // The group goes first, since after setuid() the process may no longer change it. Exit
        // code 3 tells the parent that the rights could not be dropped.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        MessageBoxRecorder boxes;
        // Called directly rather than through the button, because its result is part of what is
        // checked.
        const bool written = w->ZapsatClick();
        // Packs everything into one line for the pipe, for example "refused enabled|Chyba|" and
        // then the message. Both buttons must stay enabled, as the changes are still waiting.
        std::string seen = written ? "written" : "refused";
        seen += w->BZapsat->isEnabled() && w->BZrusit->isEnabled() ? " enabled" : " disabled";
        for (const auto& b : boxes.Shown())
            seen += "|" + b.title + "|" + b.text;
        (void)!::write(fds[1], seen.data(), seen.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string seen;
    char buf[1024];
    // Reads until the end of the pipe. read() returns 0 only when no write end is open, so the
    // parent has to close its own before this loop, or it would wait for ever.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        seen.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(dir.c_str(), 0755);
    // The permissions are restored before the first assertion, so a failure here does not leave a
    // folder that cannot be removed.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The message names the folder without the closing "/".
    const std::string folder = dir.substr(0, dir.size() - 1);
    // rfind() from position 0 tests the beginning only, so the system's reason may follow in any
    // wording.
    EXPECT_EQ(seen.rfind("refused enabled|Chyba|Profily nelze zapsat do složky programu: " + folder, 0), 0u)
        << seen;
    EXPECT_EQ(ReadBytes(dir + "sysprof.dat"), oldStream);
    EXPECT_EQ(ReadBytes(dir + "sysvar.rtf"), oldTexts);
    // The four entries are "emptyvar.rtf", "Graphics", "sysprof.dat" and "sysvar.rtf"; a fifth
    // would be a leftover of the failed write.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4); // nothing left beside
}

TEST_F(ProfilTest, CommandsStayHiddenWhileTyped) {
    WriteSet();
    Open();
    Tree()->setCurrentItem(VariantNode("Posudek", "Dlouhá"));
    QTextDocument* doc = Edit()->document();
    // The place just behind the hidden "[Nazev]": "]" is at 18, so end is 19. A missing bracket
    // would give 0 and stop at the assertion below.
    const int end = static_cast<int>(doc->toPlainText().indexOf("]")) + 1;
    ASSERT_GT(end, 2);
    PutCursor(end);
    QTest::keyClicks(Edit(), "ab");
    // charFormat() describes the character before the cursor, so the cursor goes to p + 1 to read
    // character p.
    auto hiddenAt = [&](int p) {
        QTextCursor c(doc);
        c.setPosition(p + 1);
        return RichFormat::IsHidden(c.charFormat());
    };
    // "a" and "b" now stand at 19 and 20 and have taken over the hidden format of the command
    // before them. The blank moved from 19 to 21 and stays visible.
    EXPECT_TRUE(hiddenAt(end));
    EXPECT_TRUE(hiddenAt(end + 1));
    EXPECT_FALSE(hiddenAt(end + 2)); // the blank after the command
    QTextCursor sel(doc);
    sel.setPosition(end);
    // Selects exactly "ab"; KeepAnchor leaves the anchor at end. Only the selected characters lose
    // the mark.
    sel.setPosition(end + 2, QTextCursor::KeepAnchor);
    Edit()->setTextCursor(sel);
    QTest::mouseClick(w->BZrusitPrikaz, Qt::LeftButton);
    EXPECT_FALSE(hiddenAt(end));
    EXPECT_FALSE(hiddenAt(end + 1));
    // Typing after visible text stays visible; marking makes a command.
    PutCursor(3);
    QTest::keyClicks(Edit(), "c");
    EXPECT_FALSE(hiddenAt(3));
    sel.setPosition(0);
    sel.setPosition(2, QTextCursor::KeepAnchor);
    Edit()->setTextCursor(sel);
    QTest::mouseClick(w->BOznacitPrikaz, Qt::LeftButton);
    EXPECT_TRUE(hiddenAt(0));
    EXPECT_TRUE(hiddenAt(1));
    // The view switch changes no data.
    const bool changed = w->Changed();
    QTest::mouseClick(w->CBShowCommands, Qt::LeftButton);
    EXPECT_FALSE(w->VXRichText1->ViewOptions() & wpShowInvisibleText);
    QTest::mouseClick(w->CBShowGridlines, Qt::LeftButton);
    EXPECT_FALSE(w->VXRichText1->ViewOptions() & wpShowGridlines);
    EXPECT_EQ(w->Changed(), changed);
}

TEST_F(ProfilTest, ParagraphToolsWorkOnTheCursorsParagraph) {
    WriteSet();
    Open();
    Tree()->setCurrentItem(VariantNode("Posudek", "Krátká"));
    // Any place inside the first paragraph will do: the tools take the paragraph from the cursor
    // and need no selection.
    PutCursor(1);
    QTest::mouseClick(w->BGray, Qt::LeftButton);
    QTextBlockFormat f = Edit()->document()->firstBlock().blockFormat();
    // A shading is a colour together with a percentage, and each button sets both: grey with 50,
    // blue with 30.
    EXPECT_EQ(f.property(RichFormat::ShadingColor).value<QColor>(), QColor(192, 192, 192));
    EXPECT_EQ(f.intProperty(RichFormat::ShadingPercent), 50);
    QTest::mouseClick(w->BBlue, Qt::LeftButton);
    f = Edit()->document()->firstBlock().blockFormat();
    EXPECT_EQ(f.property(RichFormat::ShadingColor).value<QColor>(), QColor(0, 128, 255));
    EXPECT_EQ(f.intProperty(RichFormat::ShadingPercent), 30);
    QTest::mouseClick(w->BWhite, Qt::LeftButton);
    // White removes the property instead of storing a white shading. The paragraph after it, which
    // holds the hidden end mark, has none either.
    EXPECT_FALSE(Edit()->document()->firstBlock().blockFormat().hasProperty(RichFormat::ShadingColor));
    EXPECT_FALSE(Edit()->document()->firstBlock().next().blockFormat().hasProperty(RichFormat::ShadingColor));
    QTest::mouseClick(w->BSetPageBreak, Qt::LeftButton);
    EXPECT_EQ(Edit()->document()->firstBlock().blockFormat().pageBreakPolicy(),
              QTextFormat::PageBreak_AlwaysBefore);
    QTest::mouseClick(w->BClearPageBreak, Qt::LeftButton);
    EXPECT_EQ(Edit()->document()->firstBlock().blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_Auto);

    // A style from the list goes to the cursor's paragraph and the cursor moves on.
    const QString style = w->VXListBox1->item(0)->text();
    PutCursor(1);
    // Item views get their mouse events through the viewport, so the click goes there, to the
    // middle of the first entry.
    QTest::mouseClick(w->VXListBox1->viewport(), Qt::LeftButton, {},
                      w->VXListBox1->visualItemRect(w->VXListBox1->item(0)).center());
    // The paragraph stores only a number, which is turned back into a name for the comparison with
    // the list.
    EXPECT_EQ(w->VXRichText1->GetStyleNameForNr(
                  Edit()->document()->firstBlock().blockFormat().intProperty(RichFormat::StyleNumber)),
              style);
    // This lets a user style paragraph after paragraph by clicking in the list.
    EXPECT_EQ(Edit()->textCursor().block(), Edit()->document()->firstBlock().next());

    // Page fields go in as fields named "NP" and "NPM2".
    PutCursor(0);
    // The first field goes in at 0 and the cursor ends up behind it, so the second one follows
    // directly.
    QTest::mouseClick(w->BPocetStranek, Qt::LeftButton);
    QTest::mouseClick(w->BCisloStranky, Qt::LeftButton);
    QTextCursor c(Edit()->document());
    // The format belongs to the character before the cursor: position 1 reads character 0,
    // position 3 reads character 2.
    c.setPosition(1);
    EXPECT_EQ(c.charFormat().stringProperty(RichFormat::PageField), "NP");
    c.setPosition(3);
    EXPECT_EQ(c.charFormat().stringProperty(RichFormat::PageField), "NPM2");
    // Text typed behind a field must not become part of it; the "z" is read through position 7.
    QTest::keyClicks(Edit(), "z");
    c.setPosition(7);
    EXPECT_FALSE(c.charFormat().hasProperty(RichFormat::PageField));
    EXPECT_NE(w->VXRichText1->RtfText().find("fldinst NPM2"), std::string::npos);

    // Two selected cells of a table become one.
    QTest::keyClick(Edit(), Qt::Key_End);
    // A table of two columns and one row; the cursor is inside it afterwards, as the next line
    // needs.
    w->VXRichText1->NewTable("T", 2, 1, 4000);
    QTextTable* table = Edit()->textCursor().currentTable();
    ASSERT_NE(table, nullptr);
    QTextCursor cells = table->cellAt(0, 0).firstCursorPosition();
    // A selection with its ends in different cells covers whole cells, which is what the join
    // works on.
    cells.setPosition(table->cellAt(0, 1).firstCursorPosition().position(), QTextCursor::KeepAnchor);
    Edit()->setTextCursor(cells);
    QTest::mouseClick(w->BSpojitBunky, Qt::LeftButton);
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);

    // The position label after a key.
    PutCursor(0);
    // The label is brought up to date by a key, so moving the cursor in code is not enough.
    QTest::keyClick(Edit(), Qt::Key_End);
    // The first 16 characters end just before the dot of "sl.", so page and line are checked
    // exactly. The column depends on the text and only has to differ from 1, as End has left the
    // start of the line.
    EXPECT_EQ(w->LPozice->text().left(16), Q("strana 1 ř. 1 sl"));
    EXPECT_NE(w->LPozice->text(), Q("strana 1 ř. 1 sl. 1"));
}

TEST_F(ProfilTest, TaggedPicturesKeepTheirReferenceAndSize) {
    WriteSet();
    Open();
    Tree()->setCurrentItem(VariantNode("Titul", "Standardní"));
    PutCursor(0);
    QTest::mouseClick(w->BVytvorObrazek, Qt::LeftButton);
    QTextCursor c(Edit()->document());
    // Position 1 reads character 0, the single character that stands for the picture in the text.
    c.setPosition(1);
    ASSERT_TRUE(c.charFormat().isImageFormat());
    EXPECT_EQ(c.charFormat().intProperty(RichFormat::ObjectTag), 999);
    EXPECT_EQ(c.charFormat().intProperty(RichFormat::ObjectWriteMode), 2);
    // The picture's own size: 96 × 64 pixels.
    EXPECT_EQ(c.charFormat().intProperty(RichFormat::PictureGoalWidth), 1440);
    EXPECT_EQ(c.charFormat().intProperty(RichFormat::PictureGoalHeight), 960);

    // The picture tools act on the picture right behind the cursor.
    PutCursor(0);
    QTest::mouseClick(w->BZjistiRozmery, Qt::LeftButton);
    // In centimetres with two decimals, at 1440 units to an inch of 2.54 cm: 960 / 1440 × 2.54 is
    // 1.693, shown as "1.69", and 1440 gives "2.54". The height comes from 960, the width from
    // 1440.
    EXPECT_EQ(w->EVyska->text(), "1.69");
    EXPECT_EQ(w->ESirka->text(), "2.54");
    w->EReference->setText(Q("Foto čelní"));
    QTest::mouseClick(w->BUlozReferenci, Qt::LeftButton);
    c.setPosition(1);
    const QString name = c.charFormat().stringProperty(RichFormat::ObjectName);
    // The stored name is a prefix of ten generated characters followed by the reference; "Foto
    // čelní" has ten characters too, which makes 20.
    ASSERT_EQ(name.size(), 20);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(name[i].unicode() >= 33 && name[i].unicode() <= 125) << name.toStdString();
    EXPECT_EQ(name.mid(10), Q("Foto čelní"));

    MessageBoxRecorder boxes;
    // A valid height with a decimal comma beside an unusable width. Both must be valid, or neither
    // is stored, which the unchanged 960 below confirms.
    w->EVyska->setText("3,0");
    w->ESirka->setText("abc");
    QTest::mouseClick(w->BUlozRozmery, Qt::LeftButton);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Chybně zadané rozměry obrázku");
    EXPECT_EQ(boxes.Shown()[0].title, "Chyba");
    EXPECT_EQ(c.charFormat().intProperty(RichFormat::PictureGoalHeight), 960);
    // Only the width is corrected; the height still reads "3,0", so comma and point are both
    // accepted.
    w->ESirka->setText("4.0");
    QTest::mouseClick(w->BUlozRozmery, Qt::LeftButton);
    c.setPosition(1);
    // 3 / 2.54 × 1440 is 1700.8, rounded to 1701, and 4 / 2.54 × 1440 is 2267.7, rounded to 2268.
    EXPECT_EQ(c.charFormat().intProperty(RichFormat::PictureGoalHeight), 1701);
    EXPECT_EQ(c.charFormat().intProperty(RichFormat::PictureGoalWidth), 2268);

    // Tag, name and size survive the variant's text, read back after leaving the node.
    Tree()->setCurrentItem(TemplateNode("Titul"));
    Tree()->setCurrentItem(VariantNode("Titul", "Standardní"));
    // The editor has loaded the text again, so the cursor is taken anew from its document.
    c = QTextCursor(Edit()->document());
    PutCursor(0);
    // Emptied first, so the expected text can only come from the picture.
    w->EReference->clear();
    QTest::mouseClick(w->BZjistiReferenci, Qt::LeftButton);
    EXPECT_EQ(w->EReference->text(), Q("Foto čelní"));
    QTest::mouseClick(w->BZjistiRozmery, Qt::LeftButton);
    // The rounding does no harm on the way back: 1701 and 2268 units show as 3.00 and 4.00 again.
    EXPECT_EQ(w->EVyska->text(), "3.00");
    EXPECT_EQ(w->ESirka->text(), "4.00");

    // A name of exactly ten characters shows whole; an object of another tag is left alone until
    // "Oprav ObjTag" tags it, which is no change.
    c.setPosition(0);
    // Selects the picture's single character; charFormat() then reads its format and
    // setCharFormat() below replaces it.
    c.setPosition(1, QTextCursor::KeepAnchor);
    QTextCharFormat f = c.charFormat();
    // As long as the generated prefix alone, so cutting off ten characters here would leave an
    // empty reference.
    f.setProperty(RichFormat::ObjectName, QStringLiteral("abcdefghij"));
    f.setProperty(RichFormat::ObjectTag, 5);
    c.setCharFormat(f);
    // A mark that must still stand there after the click, showing that the picture with tag 5 was
    // passed over.
    w->EReference->setText("-");
    QTest::mouseClick(w->BZjistiReferenci, Qt::LeftButton);
    EXPECT_EQ(w->EReference->text(), "-");
    // Writing resets the changed state, so the check after the next click is about the tagging
    // alone.
    QTest::mouseClick(w->BZapsat, Qt::LeftButton);
    QTest::mouseClick(w->BOpravObjTag, Qt::LeftButton);
    EXPECT_FALSE(w->Changed());
    QTest::mouseClick(w->BZjistiReferenci, Qt::LeftButton);
    EXPECT_EQ(w->EReference->text(), "abcdefghij");
}

TEST_F(ProfilTest, SearchGoesThroughTheVariantsWithoutWrapping) {
    WriteSet();
    Open();
    // The variants in tree order: Posudek/Dlouhá "Dlouhý text [Nazev] konec", Posudek/Krátká
    // "Krátký text konec", Titul/Standardní "Titul text".
    struct Row {
        const char* text;
        const char* startTemplate; // null: a template node is selected
        const char* startVariant;
        int start;
        const char* hitVariant; // null: no hit
        int hit;
    } rows[] = {
        {"text", nullptr, nullptr, 0, "Dlouhá", 7},
        {"text", "Posudek", "Dlouhá", 8, "Krátká", 7},
        {"TEXT", "Titul", "Standardní", 0, "Standardní", 6},
        {"konec", "Titul", "Standardní", 0, nullptr, 0},
        {"Nazev", nullptr, nullptr, 0, "Dlouhá", 13},
        {"Titul", "Posudek", "Krátká", 3, "Standardní", 0},
        {"Dlouh", "Posudek", "Dlouhá", 1, nullptr, 0},
    };
    // With a template selected, the search begins at the first variant of the tree, even though
    // "Titul" lies behind it. From a variant it begins at the cursor: from 8 the "text" at 7 in
    // Dlouhá is already passed and Krátká is next. "Dlouh" from 1 finds nothing, as its only place
    // is at 0. The hit on "Nazev" shows that hidden text is searched too.
    for (const Row& r : rows) {
        const std::string label = std::string(r.text) + " from " + (r.startVariant ? r.startVariant : "-");
        QTreeWidgetItem* start =
            r.startVariant ? VariantNode(r.startTemplate, r.startVariant) : TemplateNode("Titul");
        Tree()->setCurrentItem(start);
        // A template has no open text, so there is a cursor to place only for a variant.
        if (r.startVariant) PutCursor(r.start);
        AnswerDialog(QString::fromUtf8(r.text));
        QTest::mouseClick(w->BNajit, Qt::LeftButton);
        if (!r.hitVariant) {
            // A search without a hit leaves the selection where it was.
            EXPECT_EQ(Tree()->currentItem(), start) << label;
            continue;
        }
        QTreeWidgetItem* hit = r.hitVariant == std::string("Standardní")
                                   ? VariantNode("Titul", r.hitVariant)
                                   : VariantNode("Posudek", r.hitVariant);
        EXPECT_EQ(Tree()->currentItem(), hit) << label;
        EXPECT_EQ(Edit()->textCursor().selectionStart(), r.hit) << label;
        // Compared in capitals, because "TEXT" must find "text" while the selection keeps the
        // spelling of the document.
        EXPECT_EQ(Edit()->textCursor().selectedText().toUpper(), QString::fromUtf8(r.text).toUpper())
            << label;
        EXPECT_EQ(w->SearchNode, hit);
        // The next search goes on behind the hit: for "text" at 7 that is 11. strlen() counts
        // bytes, which equal characters as long as the search texts in the table are plain ASCII.
        EXPECT_EQ(w->SearchPos, r.hit + static_cast<int>(strlen(r.text)));
    }

    // "Najít další" goes on after each hit and stops at the end.
    Tree()->setCurrentItem(TemplateNode("Posudek"));
    AnswerDialog("text");
    QTest::mouseClick(w->BNajit, Qt::LeftButton);
    EXPECT_EQ(Tree()->currentItem(), VariantNode("Posudek", "Dlouhá"));
    QTest::mouseClick(w->BNajitDalsi, Qt::LeftButton);
    EXPECT_EQ(Tree()->currentItem(), VariantNode("Posudek", "Krátká"));
    // A hit marks the status bar for a moment through a style sheet on its label.
    EXPECT_EQ(w->StatusBar1->Panel(0)->Label->styleSheet().isEmpty(), false);
    QTest::mouseClick(w->BNajitDalsi, Qt::LeftButton);
    EXPECT_EQ(Tree()->currentItem(), VariantNode("Titul", "Standardní"));
    // The last hit was in the last variant, so the result is false and the selection stays on it.
    EXPECT_FALSE(w->Search());
    EXPECT_EQ(Tree()->currentItem(), VariantNode("Titul", "Standardní"));
    // The mark goes by its timer, however late a loaded machine runs it.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return w->StatusBar1->Panel(0)->Label->styleSheet().isEmpty(); }, 10000));
}

TEST_F(ProfilTest, SearchDialogWantsAText) {
    WriteSet();
    Open();
    TFVyhledat dialog(w);
    // The named manager gets the text, whatever manager is open.
    dialog.Manager = w;
    EXPECT_EQ(dialog.windowTitle(), Q("Vyhledat v šablonách text"));
    int result = -1;
    // Queued beforehand, because ShowModal() returns only after the dialog has ended. The timer
    // runs inside it and plays both attempts in one go.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(dialog.focusWidget(), dialog.Edit1);
        dialog.Edit1->setText(" \t ");
        QTest::mouseClick(dialog.BVyhledat, Qt::LeftButton);
        // Blanks and a tab alone neither end the dialog nor reach the manager, so a second attempt
        // is possible.
        EXPECT_TRUE(dialog.isVisible());
        dialog.Edit1->setText("  konec ");
        QTest::mouseClick(dialog.BVyhledat, Qt::LeftButton);
    });
    result = dialog.ShowModal();
    EXPECT_EQ(result, 1);
    // The blanks at both ends are kept: they are part of the text to look for.
    EXPECT_EQ(w->SearchText, "  konec ");
    QTimer::singleShot(0, [&] { QTest::mouseClick(dialog.BZrusit, Qt::LeftButton); });
    // The same dialog can be shown again; this time it ends with mrCancel.
    EXPECT_EQ(dialog.ShowModal(), 2);
}

TEST_F(ProfilTest, ExportWritesEveryVariantAndKeepsTheOpenOne) {
    WriteSet();
    Open();
    Tree()->setCurrentItem(VariantNode("Posudek", "Krátká"));
    PutCursor(0);
    // Unwritten text in the open editor, which the export has to include.
    QTest::keyClicks(Edit(), "Export ");
    // Names that would climb out of the folder stay inside it.
    Set()->Sablony.Find(Set()->Sablony.getIdForName("Titul"_vx))->Name = "..";
    // Found under the template's new name. Both names are put straight into the set, past the
    // checks that editing in the tree would apply.
    Variant("..", "Standardní")->Name = "a/b";
    // The folder's name depends on the minute. It is taken before and after the export, and the
    // test is skipped when the two differ, as the files could then lie in either.
    const TVXString before = w->ExportFolder();
    QTest::mouseClick(w->BExport, Qt::LeftButton);
    const TVXString after = w->ExportFolder();
    if (!(before == after)) GTEST_SKIP() << "the minute changed during the export";
    const std::string folder = NativePath(after);
    EXPECT_EQ(folder.rfind(dir + "TiskSablony/", 0), 0u);
    // A variant that was not edited is written byte for byte as it is stored.
    EXPECT_EQ(ReadBytes(folder + "/Posudek/Dlouhá.RTF"), kDlouha);
    EXPECT_NE(ReadBytes(folder + "/Posudek/Krátká.RTF").find("Export "), std::string::npos);
    // The dots of ".." became "__" and the slash of "a/b" became "-", so neither name can lead to
    // another folder.
    EXPECT_EQ(ReadBytes(folder + "/__/a-b.RTF"), kTitul);
    EXPECT_TRUE(w->BExport->isEnabled());
    EXPECT_NE(Edit()->toPlainText().indexOf("Export "), -1);
    // A second export in the same minute writes into the same folder.
    QTest::mouseClick(w->BExport, Qt::LeftButton);
    if (!(w->ExportFolder() == after)) GTEST_SKIP() << "the minute changed during the export";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir + "TiskSablony"), fs::directory_iterator()), 1);

    // A folder that cannot be made: the failure is shown, the open variant is back in the editor
    // and keeps its text when the selection leaves it.
    fs::remove_all(folder + "/Posudek");
    // A plain file now holds the name that the export needs for a folder, so creating that folder
    // fails.
    WriteBytes(folder + "/Posudek", "file in the way");
    MessageBoxRecorder boxes;
    QTest::mouseClick(w->BExport, Qt::LeftButton);
    if (!(w->ExportFolder() == after)) GTEST_SKIP() << "the minute changed during the export";
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].title, "Chyba");
    EXPECT_TRUE(w->BExport->isEnabled());
    EXPECT_NE(Edit()->toPlainText().indexOf(Q("Krátký")), -1);
    // Leaving the node stores the editor's text in its variant. Had the failed export left another
    // variant's text in the editor, Krátká would lose its own here.
    Tree()->setCurrentItem(TemplateNode("Posudek"));
    EXPECT_NE(Bytes(Variant("Posudek", "Krátká")->Text.get()).find("Export "), std::string::npos);
}

TEST_F(ProfilTest, OnlyOneManagerOpensAndItLooksRight) {
    WriteSet();
    QMdiArea area;
    area.resize(1240, 780);
    area.show();
    TFProfil* first = OpenProfilManager(&reporter, &area);
    first->ProgramFolder = TVXString(dir.c_str());
    // The second call makes no new window but returns the first; the single subwindow below
    // confirms it.
    EXPECT_EQ(OpenProfilManager(&reporter, &area), first);
    EXPECT_EQ(ProfilManager(), first);
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(area.subWindowList()[0]->widget(), first);
    // The fixture's helpers work through w, so they now apply to this window, which Open() did not
    // make.
    w = first;
    Tree()->expandAll();
    Tree()->setCurrentItem(VariantNode("Posudek", "Dlouhá"));
    QApplication::processEvents();
    const std::string grabs = testutils::SandboxDir() + "/grabs";
    fs::create_directories(grabs);
    // Saved for looking at by eye; the test itself only demands more than one colour.
    const QImage image = w->grab().toImage();
    image.save(QString::fromStdString(grabs + "/profil.png"));
    EXPECT_TRUE(Varied(image));
    // The name dialog, grabbed while it asks.
    AnswerDialog("Grab", [&](QWidget* d) {
        const QImage shot = d->grab().toImage();
        shot.save(QString::fromStdString(grabs + "/profildotaz.png"));
        EXPECT_TRUE(Varied(shot));
    });
    QTest::mouseClick(w->BNovy, Qt::LeftButton);
    EXPECT_EQ(w->VXSelection1->text(), " Grab");

    // Closing without changes asks nothing and frees the window.
    QTest::mouseClick(w->BZapsat, Qt::LeftButton);
    MessageBoxRecorder boxes;
    QTest::mouseClick(w->BZavrit, Qt::LeftButton);
    // The window is freed by a deferred deletion; only when that has run do the pointer to the
    // open manager and the subwindow disappear.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(ProfilManager(), nullptr);
    EXPECT_TRUE(area.subWindowList().isEmpty());
    w = nullptr;
}

} // namespace
