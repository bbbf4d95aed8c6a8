// The list of source documents and attachments, its dialog and the sheet frames: the list's lines
// and size indicator, placing and removing sheets with the entry's totals, the picture wizard, the
// JPEG conversion at print size, and the document sheets' type check and hand-over to the desktop.

#include "AttachmentRecords.h"
#include "AttachmentSheets.h"
#include "FotoEditor.h"
#include "FotoEditorFrame.h"
#include "Grab.h"
#include "Imaging.h"
#include "MethodologyCallbacks.h"
#include "Options.h"
#include "PictureFiles.h"
#include "Prilohy.h"
#include "PrilohyItem.h"
#include "ProtocolRecords.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXDataSeq.h"
#include "VXException.h"
#include "VXFile.h"
#include "VXFiles.h"
#include "VXImage.h"
#include "VXImageScrollBox.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXPageControl.h"
#include "VXStringEdit.h"
#include "WidgetTestUtils.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}
// The record accessors take a bare character pointer, so the converted text is put into a static
// vector; a temporary's buffer would be gone when the function returns. Each call adds one string,
// and nothing removes it for the rest of the run.
const char* C(const char* utf8) {
    static std::vector<TVXString> keep;
    keep.push_back(Utf8ToVX(utf8));
    return keep.back().c_str();
}

// The first widget below w of that library class (the classes carry no meta-object of their own).
template <class T> T* Find(QWidget* w) {
    // Asks Qt for plain QWidget children and sorts them by dynamic_cast, because findChildren with
    // the library type would need its meta-object. The widget w itself is not tested. With several
    // sheets in a dialog the search ends at the first match, so tests that want a certain sheet
    // pass its tab page instead of the dialog.
    for (QWidget* c : w->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<T*>(c)) return found;
    return nullptr;
}

// Stands in for the form that carries the list frame: ListPage gives it the data record, and the
// frame takes its data from there.
class THostForm : public TVXDialogForm {
public:
    THostForm() { resize(900, 600); }
};

// A picture file of the given size written through the imaging layer.
std::string PictureFile(const std::string& name, int width, int height, imaging::Format format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(180, 120, 60));
    // Paints a stripe over the plain fill at every tenth of the height: with 60 rows the step is
    // 6, so rows 0, 6, 12 and so on are striped and row 5 keeps the fill colour. The lower bound
    // of 1 keeps the loop from standing still for pictures under 10 rows, where height / 10 is 0.
    for (int y = 0; y < height; y += std::max(1, height / 10))
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(20, 60, (x * 7) % 255));
    QByteArray bytes;
    QString error;
    EXPECT_TRUE(imaging::Encode(image, format, bytes, error)) << error.toStdString();
    const std::string path = testutils::SandboxDir() + "/" + name;
    testutils::WriteBytes(path, bytes.toStdString());
    return path;
}

// Writes the contents as given, so the extension need not match them; the tests use this for a
// .png that is no picture and for documents of a few bytes.
std::string PlainFile(const std::string& name, const std::string& contents) {
    const std::string path = testutils::SandboxDir() + "/" + name;
    testutils::WriteBytes(path, contents);
    return path;
}

// The index counts the entry's sheets from 0, while the file fields of a sheet, "Soubor1" and on,
// count from 1. The cast gives null when the item is not a TVXDataObject.
TVXDataObject* Sheet(TVXDataObject* entry, uint32_t i) {
    return dynamic_cast<TVXDataObject*>(entry->GetList("Soubory")->GetItem(static_cast<uint16_t>(i)));
}

// Fills file field n, from 1, with the given number of filler bytes. They are no real JPEG, so
// this suits only tests of counts and sizes, not of decoding.
void PutFile(TVXDataObject* sheet, int n, size_t bytes) {
    TVXFile* file = sheet->GetFile(("Soubor" + std::to_string(n)).c_str());
    file->ChangeName("f.jpg");
    const std::string data(bytes, 'x');
    file->GetFile()->WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    // Writing leaves the stream at its end; it goes back to the start so that a later reader gets
    // the bytes and not an empty rest.
    file->GetFile()->SetPosition(0);
}

TVXDataObject* AddSheet(TVXDataObject* entry, uint8_t kind, uint32_t pages = 1) {
    // The class is taken from the entry's own list, so the same helper serves the entries of the
    // bank's protocol, whose class differs from that of the ordinary list. The record is handed to
    // the list; callers keep the pointer only to look at it.
    auto* sheet = new TVXDataClassObject(entry->GetListClass("Soubory"));
    sheet->SetByte("Druh podkladu", kind);
    sheet->SetDword(C("Počet stran"), pages);
    entry->GetList("Soubory")->Insert(sheet);
    return sheet;
}

// Each test gets a fresh root record and its own replacements for the two file dialogs. Entries
// live in podklady, and list frames or dialogs edit them in place, so a test may read a record
// directly after a click to see its effect. Widgets must go before the records they edit.
class AttachmentsTest : public ::testing::Test {
protected:
    // The order matters: the library and its global defaults come first, then the option and
    // record classes are registered, and only then are options read and the root record made from
    // its class.
    void SetUp() override {
        InitVXControls();
        Globals->SetDefaults();
        status = std::make_unique<TVXAppStatus>();
        RegisterOptionsClasses();
        RegisterAttachmentRecordClasses();
        // The expected picture sizes in the JPEG test belong to this resolution: at 150 DPI its
        // bound of 886 by 650 pixels is about 15 by 11 cm. Changing the value here would call for
        // new numbers there.
        GetOptions(OPT_PROGRAM)->SetWord("DPI", 150);
        GetOptions(OPT_PROGRAM)->SetByte("Kvalita JPEG", 50);
        podklady = std::make_unique<TVXDataClassObject>(DC_PODKLADY());
        // The replacements capture the fixture and read its members at the time of the call, so a
        // test can change wizardFiles or chosenFile between two clicks. They are static in the
        // dialog classes, which is why every SetUp sets them again for the current fixture.
        TFPrilohyItem::WizardDialog() = [this](QWidget*) { return wizardFiles; };
        TFDocumentFrame::FileDialog() = [this](QWidget*, const QString& filter) {
            lastFilter = filter;
            return chosenFile;
        };
    }
    void TearDown() override {
        // The host form goes first, since its frames edit records owned by podklady. The events
        // still queued then run while the records exist, and the application status is dropped
        // last.
        host.reset();
        QApplication::processEvents();
        podklady.reset();
        status.reset();
    }

    // Makes a new host each time, which destroys the earlier one with its frame, so a page from a
    // former call must not be used again. A param of 0 leaves InitFrameParams uncalled, and the
    // frame shows the ordinary list.
    TFPrilohy* ListPage(uint32_t param = 0) {
        host = std::make_unique<THostForm>();
        // The host must have its data before the frame is created: without a param no later call
        // is made that could fill the list.
        host->SetFrameData(host.get(), podklady.get(), nullptr);
        auto* frame = static_cast<TFPrilohy*>(CreateAttachmentsFrame(host.get(), host.get()));
        if (param) frame->InitFrameParams(param);
        frame->resize(880, 420);
        return frame;
    }
    TVXDataObject* NewEntry() {
        auto* entry = new TVXDataClassObject(DC_PODKLAD());
        // The list takes the entry, so the returned pointer is good only as long as podklady is
        // the same object; a test that replaces podklady must ask for new entries.
        podklady->GetList("Podklady")->Insert(entry);
        return entry;
    }
    std::unique_ptr<TFPrilohyItem> Dialog(TVXDataObject* entry) {
        // The constructor is not given the entry; this call sets the data for the next form made,
        // so no other form may be created between it and the dialog. The entry must outlive the
        // dialog.
        SetNextFormData(entry, nullptr);
        auto dialog = std::make_unique<TFPrilohyItem>();
        dialog->BuildSheets();
        return dialog;
    }
    // The first picture control of a photo sheet of the entry, holding a 60 x 40 PNG; null when the
    // sheet is not there.
    TVXImage* PhotoSheetPicture(TVXDataObject* entry, std::unique_ptr<TFPrilohyItem>& dialog) {
        // The dialog goes to the caller's pointer because the returned control is its child and
        // dies with it. Image[1] adds the one-picture sheet, so index 0 is its only control.
        dialog = Dialog(entry);
        dialog->ImageClick(dialog->Image[1]);
        auto* frame = Find<TFFotoLayoutFrame>(dialog.get());
        if (!frame) return nullptr;
        frame->LoadPicture(0, QString::fromStdString(PictureFile("e.png", 60, 40, imaging::Format::Png)));
        return frame->Images()[0];
    }

    std::unique_ptr<TVXAppStatus> status;
    std::unique_ptr<TVXDataClassObject> podklady;
    std::unique_ptr<THostForm> host;
    // What the replaced dialogs answer: an empty list or an empty string acts as a cancelled
    // choice. lastFilter keeps the filter the document dialog was asked to offer.
    QStringList wizardFiles;
    QString chosenFile, lastFilter;
};

TEST_F(AttachmentsTest, PageCreatorJoinsTheFinderChain) {
    TMethodologyHooks& hooks = MethodologyHooks();
    auto saved = hooks.FindPageCreator;
    // Static so that the finder lambda below can use it without a capture.
    static TVXReviewInterfaceItem::PageCreator other = [](TVXForm*, QWidget*) -> TVXFrame* {
        return nullptr;
    };
    hooks.FindPageCreator = [](const char* creator, const char*) -> TVXReviewInterfaceItem::PageCreator {
        return std::string(creator) == "CreateTitlePageFrame" ? other : nullptr;
    };
    // The second call checks that installing twice is harmless. If it took the already installed
    // finder as its own predecessor, a lookup of an unknown name would call itself without end;
    // the "CreateNothing" lookup below would run into that.
    InstallAttachmentFrames();
    InstallAttachmentFrames();
    EXPECT_EQ(hooks.FindPageCreator("CreateAttachmentsFrame", nullptr), &CreateAttachmentsFrame);
    EXPECT_EQ(hooks.FindPageCreator("CreateTitlePageFrame", nullptr), other)
        << "the earlier finder still answers";
    EXPECT_EQ(hooks.FindPageCreator("CreateNothing", nullptr), nullptr);
    hooks.FindPageCreator = saved;
}

TEST_F(AttachmentsTest, ListShowsEntriesAndRefreshesThem) {
    TVXDataObject* source = NewEntry();
    source->SetString("Text", Utf8ToVX("Výpis z katastru nemovitostí"));
    TVXDataObject* attached = NewEntry();
    attached->SetString("Text", "Fotodokumentace"_vx);
    attached->SetBool(C("Příloha"), true);
    // The line's page count is read from the entry, not summed from its sheets when the list is
    // shown; both are set to 3 here to keep the record consistent.
    attached->SetDword(C("Počet stran"), 3);
    AddSheet(attached, 6, 3);

    TFPrilohy* page = ListPage();
    TVXDataSeq* seq = page->VXDataSeq1;
    ASSERT_EQ(seq->columnCount(), 4);
    const QStringList headers{U("Číslo"), U("Název"), U("Počet stran"), U("Elektronická příloha")};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(seq->headerItem()->text(c), headers[c]);
    EXPECT_EQ(page->VXLabel1->text(), U("Seznam podkladů/příloh:"));
    // Two entries and the closing line that invites the user to insert another one.
    ASSERT_EQ(seq->topLevelItemCount(), 3);
    EXPECT_EQ(seq->topLevelItem(2)->text(1), U("Vložte další objekt ..."));

    QTreeWidgetItem* first = seq->topLevelItem(0);
    QTreeWidgetItem* second = seq->topLevelItem(1);
    EXPECT_EQ(first->text(0), "1.");
    EXPECT_EQ(first->text(1), U("Výpis z katastru nemovitostí"));
    EXPECT_EQ(first->text(2), "") << "no page count for a mere source document";
    EXPECT_EQ(first->text(3), "ne");
    EXPECT_FALSE(first->icon(0).isNull()) << "a source document's mark";
    EXPECT_TRUE(first->icon(2).isNull());
    EXPECT_EQ(second->text(2), "3");
    EXPECT_EQ(second->text(3), "ano");
    EXPECT_FALSE(second->icon(2).isNull()) << "an attachment's mark";

    // A new line: an empty page count and "ne"; its record is a source document of one page.
    QTreeWidgetItem* added = seq->InsertOneItem(-1, nullptr, false);
    // Insertion alone is not relied on for the texts: the line is refreshed explicitly before its
    // columns are compared. The record behind it is reached through LineObject.
    ASSERT_NE(added, nullptr);
    seq->UpdateLine(added);
    EXPECT_EQ(added->text(2), "");
    EXPECT_EQ(added->text(3), "ne");
    auto* record = dynamic_cast<TVXDataObject*>(TVXDataSeq::LineObject(added));
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->GetBool("Podklad"));
    EXPECT_FALSE(record->GetBool(C("Příloha")));

    host->show();
    page->show();
    QApplication::processEvents();
    page->grab().save(testutils::GrabPath("attachments_list.png"));

    // Unmarked as attachment: the page count becomes 0 at the next refresh.
    attached->SetBool(C("Příloha"), false);
    // The refresh changes the record as well as the line: the stored 3 is overwritten with 0, and
    // the column shows an empty text, not "0".
    seq->UpdateLine(second);
    EXPECT_EQ(attached->GetDword(C("Počet stran")), 0u);
    EXPECT_EQ(second->text(2), "");
    EXPECT_TRUE(second->icon(2).isNull());
}

TEST_F(AttachmentsTest, SizeIndicatorIsCappedAndInactiveInTheProtocol) {
    struct Row {
        std::vector<size_t> files; // one sheet per entry, one file each
        // The sum of the file sizes in bytes, cut off at the bar's maximum: 1000 and 2000 give
        // 3000, while three files of 1500000 make 4500000 and show as MaxSize.
        int expected;
    } rows[] = {
        {{}, 0},
        {{1000, 2000}, 3000},
        {{1500000, 1500000, 1500000}, static_cast<int>(TFPrilohy::MaxSize)},
    };
    for (const Row& row : rows) {
        podklady = std::make_unique<TVXDataClassObject>(DC_PODKLADY());
        for (size_t bytes : row.files)
            PutFile(AddSheet(NewEntry(), 1), 1, bytes);
        TFPrilohy* page = ListPage();
        EXPECT_EQ(page->ProgressBar1->maximum(), TFPrilohy::MaxSize);
        EXPECT_EQ(page->ProgressBar1->value(), row.expected) << row.files.size() << " entries";
    }

    // The protocol's list lies under "Prilohy"; its bar never moves; new lines are the bank's entries.
    RegisterProtocolRecordClasses();
    auto protocol = std::make_unique<TVXDataClassObject>(DC_COJ_PROTOKOLY_ITEM());
    // In the protocol the list is one level deeper, in this sub-record. ProtocolParam below makes
    // the frame look there, though the host is given the whole protocol.
    TVXDataObject* prilohy = protocol->GetDataObject("Prilohy");
    ASSERT_NE(prilohy, nullptr);
    auto* entry = new TVXDataClassObject(DC_COJ_PODKLAD());
    prilohy->GetList("Podklady")->Insert(entry);
    PutFile(AddSheet(entry, 1), 1, 5000);
    host = std::make_unique<THostForm>();
    host->SetFrameData(host.get(), protocol.get(), nullptr);
    auto* frame = new TFPrilohy(host.get(), host.get());
    frame->InitFrameParams(TFPrilohy::ProtocolParam);
    // One entry and the insertion line, which shows that the frame reached the nested list.
    EXPECT_EQ(frame->VXDataSeq1->topLevelItemCount(), 2);
    frame->VXDataSeq1->UpdateAllLines();
    // The sheet holds 5000 bytes, so an active bar would stand at 5000 here; the refresh of the
    // lines must not move it either.
    EXPECT_EQ(frame->ProgressBar1->value(), 0);
    QTreeWidgetItem* added = frame->VXDataSeq1->InsertOneItem(-1, nullptr, false);
    ASSERT_NE(added, nullptr);
    auto* record = dynamic_cast<TVXDataClassObject*>(TVXDataSeq::LineObject(added));
    ASSERT_NE(record, nullptr);
    // The class decides which fields a record has, so a line added in the protocol must create the
    // bank's entry and not the ordinary one.
    EXPECT_EQ(record->GetDataClass(), DC_COJ_PODKLAD());
    EXPECT_EQ(frame->ProgressBar1->value(), 0);
    // The protocol is a local and would be destroyed at the end of this body, before TearDown
    // resets the host. The form has to go now, while the record its frame edits still exists.
    host.reset();
}

TEST_F(AttachmentsTest, DialogAddsSheetsAndNames) {
    TVXDataObject* entry = NewEntry();
    auto dialog = Dialog(entry);
    EXPECT_EQ(dialog->size(), QSize(890, 573));
    EXPECT_EQ(dialog->windowTitle(), U("Podklady a přílohy"));

    const char* names[] = {"Výpis z katastru nemovitostí pro LV č.  ze dne", "Snímek katastrální mapy ze dne",
                           "Fotodokumentace nemovitosti", "Mapa oblasti"};
    for (int i = 0; i < 4; ++i) {
        // The quick names sit on buttons 6 to 9, so name i belongs to button 6 + i. Each click
        // replaces the entry's text, and the comparison is exact, including the two spaces in the
        // first name.
        QTest::mouseClick(dialog->VXButton[6 + i], Qt::LeftButton);
        EXPECT_EQ(entry->GetString("Text"), Utf8ToVX(names[i]));
    }

    // Each picture adds its kind's sheet; the text page and the three documents likewise.
    struct Row {
        // For 1 to 9 the picture's number is also the sheet's kind; there is no row for 4. The
        // value 10 marks the text page, which has a click method of its own and the kind 30.
        int image;
        uint8_t kind;
        const char* caption;
        // How many picture controls the kind's layout has. It is not the kind's number: kinds 3
        // and 5 both have three, kind 6 has four and kind 9 has eight.
        size_t pictures;
    } rows[] = {{1, 1, "Fotodokumentace", 1}, {2, 2, "Fotodokumentace", 2}, {3, 3, "Fotodokumentace", 3},
                {5, 5, "Fotodokumentace", 3}, {6, 6, "Fotodokumentace", 4}, {7, 7, "Fotodokumentace", 5},
                {8, 8, "Fotodokumentace", 6}, {9, 9, "Fotodokumentace", 8}, {10, 30, "Dokument", 1}};
    for (const Row& row : rows) {
        // The mark is cleared before each addition, and the check box reads it again, so every row
        // proves on its own that adding a sheet turns the entry into an attachment.
        entry->SetBool(C("Příloha"), false);
        dialog->VXCheckBox1->GetData();
        if (row.image == 10)
            dialog->TextImageClick();
        else
            dialog->ImageClick(dialog->Image[row.image]);
        // A new sheet's tab becomes the active page, and its record is the last one in the list;
        // the checks below rest on both.
        const int tab = dialog->VXPageControl1->currentIndex();
        EXPECT_EQ(dialog->VXPageControl1->tabText(tab), U(row.caption));
        TVXDataObject* record = Sheet(entry, entry->GetList("Soubory")->Count() - 1);
        EXPECT_EQ(record->GetByte("Druh podkladu"), row.kind);
        // The search starts at the new tab. From the dialog it would find the first sheet's frame
        // in every row.
        auto* frame = Find<TFFotoLayoutFrame>(dialog->VXPageControl1->widget(tab));
        ASSERT_NE(frame, nullptr) << int(row.kind);
        EXPECT_EQ(frame->Images().size(), row.pictures);
        EXPECT_EQ(frame->DataObject, record);
        EXPECT_TRUE(entry->GetBool(C("Příloha")));
        EXPECT_TRUE(dialog->VXCheckBox1->isChecked());
    }
    chosenFile.clear(); // the documents' file choice cancelled: the sheet stays empty
    const struct {
        void (TFPrilohyItem::*click)();
        const char* caption;
        const char* frameName;
    } docs[] = {{&TFPrilohyItem::VXButton1Click, "Dokument Word", "FWordFrame"},
                {&TFPrilohyItem::VXButton2Click, "Dokument Excel", "FExcelFrame"},
                {&TFPrilohyItem::VXButton3Click, "Dokument PDF", "FPDFFrame"}};
    for (const auto& doc : docs) {
        ((*dialog).*doc.click)();
        const int tab = dialog->VXPageControl1->currentIndex();
        EXPECT_EQ(dialog->VXPageControl1->tabText(tab), U(doc.caption));
        auto* frame = Find<TFDocumentFrame>(dialog->VXPageControl1->widget(tab));
        ASSERT_NE(frame, nullptr);
        // Only the beginning is compared, because the dialog needs a different object name for
        // each frame even when two are of the same class.
        EXPECT_TRUE(frame->objectName().startsWith(doc.frameName)) << frame->objectName().toStdString();
    }
    // Names of the frames are unique in the dialog.
    QStringList frameNames;
    for (auto* w : dialog->findChildren<QWidget*>())
        if (dynamic_cast<TVXMainFrame*>(w)) frameNames << w->objectName();
    // removeDuplicates returns how many names it dropped, so 0 means that no two were equal. The
    // 12 frames are the nine rows of pictures and text page plus the three documents.
    EXPECT_EQ(frameNames.removeDuplicates(), 0);
    EXPECT_EQ(frameNames.size(), 12);
}

TEST_F(AttachmentsTest, ClosingDropsRemovedSheetsAndSumsTotals) {
    TVXDataObject* entry = NewEntry();
    PutFile(AddSheet(entry, 1), 1, 10);
    // Kind 6 has four pictures. Files 1 to 3 fill three of them, and file 5 lies past the layout,
    // though its bytes remain in the record.
    TVXDataObject* four = AddSheet(entry, 6);
    for (int n = 1; n <= 3; ++n)
        PutFile(four, n, 10);
    PutFile(four, 5, 10); // beyond the layout's pictures: does not count
    TVXDataObject* pdf = AddSheet(entry, 22, 12);
    PutFile(pdf, 1, 10);
    TVXDataObject* eight = AddSheet(entry, 9);
    for (int n = 1; n <= 8; ++n)
        PutFile(eight, n, 100000);

    auto dialog = Dialog(entry);
    ASSERT_EQ(dialog->VXPageControl1->count(), 4);
    EXPECT_EQ(dialog->VXPageControl1->tabText(2), U("Dokument PDF"));
    // The eight-picture sheet is removed: hidden now, its record gone only at closing.
    dialog->VXPageControl1->setCurrentIndex(3);
    // Button 5 removes the active sheet. Until the dialog ends this only hides the tab, so the
    // list still has four records; FormClose then drops those whose tab is hidden.
    QTest::mouseClick(dialog->VXButton[5], Qt::LeftButton);
    EXPECT_FALSE(dialog->VXPageControl1->isTabVisible(3));
    EXPECT_EQ(entry->GetList("Soubory")->Count(), 4u);

    // ShowModal returns only after the dialog has ended, so the click on the closing button is
    // queued beforehand and runs inside the dialog's own event loop.
    QTimer::singleShot(0, dialog.get(), [&] { QTest::mouseClick(dialog->VXButton[4], Qt::LeftButton); });
    dialog->ShowModal();
    ASSERT_EQ(entry->GetList("Soubory")->Count(), 3u);
    // The pointer serves only as a value to look for; the record has left the list and must not be
    // read any more.
    EXPECT_EQ(entry->GetList("Soubory")->IndexOf(eight), -1);
    // The sheets left have 1, 1 and 12 pages, together 14. The files are one photo, three of the
    // four-picture sheet and one PDF, together 5.
    EXPECT_EQ(entry->GetDword(C("Počet stran")), 14u);
    EXPECT_EQ(entry->GetDword(C("Počet souboru")), 5u);
    // The size goes by stored bytes and not by the layout: 10 for the first sheet, 40 for the
    // four-picture one with its file 5, and 10 for the PDF, together 60.
    EXPECT_EQ(TFPrilohy::FilesSize(podklady->GetList("Podklady")), 60)
        << "the removed pictures no longer count";

    // Eight pictures of an eight-picture sheet count eight files.
    TVXDataObject* full = NewEntry();
    TVXDataObject* sheet = AddSheet(full, 9);
    for (int n = 1; n <= 8; ++n)
        PutFile(sheet, n, 1);
    auto second = Dialog(full);
    // FormClose is called directly here, so the totals can be checked without running the dialog.
    second->FormClose();
    EXPECT_EQ(full->GetDword(C("Počet souboru")), 8u);
    // Pages are counted per sheet and not per picture: eight photos on one sheet are still one
    // page.
    EXPECT_EQ(full->GetDword(C("Počet stran")), 1u);
}

TEST_F(AttachmentsTest, WizardFillsOneSheetAndSkipsUnreadableFiles) {
    struct Row {
        int files;
        // The wizard takes the smallest layout with room for the files: four go to kind 6 with
        // four pictures, seven to kind 9 with eight, where one stays empty. Ten files also get
        // kind 9, and the last two are left out.
        uint8_t kind;
    } rows[] = {{1, 1}, {2, 2}, {3, 3}, {4, 6}, {5, 7}, {6, 8}, {7, 9}, {10, 9}};
    QStringList pictures;
    for (int i = 0; i < 10; ++i)
        pictures << QString::fromStdString(
            PictureFile("w" + std::to_string(i) + ".png", 40 + i, 30, imaging::Format::Png));
    for (const Row& row : rows) {
        TVXDataObject* entry = NewEntry();
        auto dialog = Dialog(entry);
        wizardFiles = pictures.mid(0, row.files);
        dialog->ImageWizardClick();
        ASSERT_EQ(entry->GetList("Soubory")->Count(), 1u);
        TVXDataObject* sheet = Sheet(entry, 0);
        EXPECT_EQ(sheet->GetByte("Druh podkladu"), row.kind) << row.files << " files";
        const int filled = std::min(row.files, 8);
        for (int n = 1; n <= 8; ++n) {
            const TVXFile* file = sheet->GetFile(("Soubor" + std::to_string(n)).c_str());
            EXPECT_EQ(file->GetFile()->GetSize() > 0, n <= filled) << row.files << " files, picture " << n;
            // The stored name keeps the file's base name but ends in .jpg, since the picture is
            // converted on the way in. Unused places have neither contents nor a name.
            const std::string name = n <= filled ? "w" + std::to_string(n - 1) + ".jpg" : "";
            EXPECT_EQ(file->GetName(), TVXString(name.c_str()));
        }
        EXPECT_TRUE(Find<TFFotoLayoutFrame>(dialog->VXPageControl1->widget(0))
                        ->objectName()
                        .startsWith("FFotoLayoutFrame"));
        EXPECT_TRUE(entry->GetBool(C("Příloha")));
    }

    // A file that is no picture is told and skipped; the next file takes its place.
    TVXDataObject* entry = NewEntry();
    auto dialog = Dialog(entry);
    const QString broken = QString::fromStdString(PlainFile("broken.png", "not a picture at all"));
    wizardFiles = {pictures[0], broken, pictures[1], pictures[2]};
    {
        // The recorder answers message boxes with the given button and keeps what they showed, so
        // that no real box waits for a user.
        testutils::MessageBoxRecorder boxes(IDOK);
        dialog->ImageWizardClick();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].flags & MB_ICONSTOP, unsigned(MB_ICONSTOP));
    }
    TVXDataObject* sheet = Sheet(entry, 0);
    // The layout is settled from the number of chosen files before they are read. Of four files
    // one fails, so the other three move up and the fourth place of the sheet stays empty.
    EXPECT_EQ(sheet->GetByte("Druh podkladu"), 6) << "chosen by the four files";
    EXPECT_EQ(sheet->GetFile("Soubor2")->GetName(), "w1.jpg"_vx);
    EXPECT_EQ(sheet->GetFile("Soubor3")->GetName(), "w2.jpg"_vx);
    EXPECT_EQ(sheet->GetFile("Soubor4")->GetFile()->GetSize(), 0);

    // Cancelled: no sheet, but the entry is an attachment.
    TVXDataObject* cancelled = NewEntry();
    auto third = Dialog(cancelled);
    wizardFiles.clear();
    third->ImageWizardClick();
    EXPECT_EQ(third->VXPageControl1->count(), 0);
    EXPECT_EQ(cancelled->GetList("Soubory")->Count(), 0u);
    EXPECT_TRUE(cancelled->GetBool(C("Příloha")));
}

TEST_F(AttachmentsTest, PicturesAreStoredAsJpegAtPrintSize) {
    TVXDataObject* entry = NewEntry();
    auto dialog = Dialog(entry);
    // The two-picture sheet serves both parts of the test: the size and colour checks load into
    // place 0, the quality check into place 1.
    dialog->ImageClick(dialog->Image[2]);
    auto* frame = Find<TFFotoLayoutFrame>(dialog.get());
    ASSERT_NE(frame, nullptr);
    TVXDataObject* sheet = Sheet(entry, 0);

    struct Row {
        const char* name;
        int width, height;
        imaging::Format format;
        // The picture is fitted into 886 by 650 with its aspect ratio kept. For 4000 by 3000 the
        // height decides: 650 * 4 / 3 gives 866. For 3000 by 1000 the width decides: 886 / 3 gives
        // 295. Pictures that already fit are not enlarged.
        QSize stored;
    } rows[] = {
        {"big.bmp", 4000, 3000, imaging::Format::Bmp, QSize(866, 650)},
        {"wide.png", 3000, 1000, imaging::Format::Png, QSize(886, 295)},
        {"small.png", 300, 200, imaging::Format::Png, QSize(300, 200)},
        {"noext", 200, 100, imaging::Format::Png, QSize(200, 100)},
    };
    for (const Row& row : rows) {
        frame->LoadPicture(0,
                           QString::fromStdString(PictureFile(row.name, row.width, row.height, row.format)));
        QApplication::processEvents();
        const TVXFile* file = sheet->GetFile("Soubor1");
        const QString stored = VXToQString(file->GetName());
        // The last extension is replaced by .jpg, or .jpg is added when there is none. The file
        // "noext" also shows that the format is recognised without the help of an extension.
        EXPECT_EQ(stored, QFileInfo(row.name).completeBaseName() + ".jpg") << row.name;
        const QByteArray bytes(reinterpret_cast<const char*>(file->GetFile()->Memory()),
                               static_cast<qsizetype>(file->GetFile()->GetSize()));
        imaging::Picture read;
        QString error;
        // With Unknown the decoder has to find the format from the bytes, so the next check tells
        // what was really stored and not what the name says.
        ASSERT_TRUE(imaging::Decode(bytes, imaging::Format::Unknown, read, error)) << error.toStdString();
        EXPECT_EQ(read.format, imaging::Format::Jpeg) << row.name;
        EXPECT_LE(read.image.width(), 886);
        EXPECT_LE(read.image.height(), 650);
        // The control's rounding may take a pixel or two off the print size; the aspect ratio stays.
        EXPECT_NEAR(read.image.width(), row.stored.width(), 3) << row.name;
        EXPECT_NEAR(read.image.height(), row.stored.height(), 3) << row.name;
        EXPECT_NEAR(double(read.image.width()) / read.image.height(), double(row.width) / row.height, 0.01);
        const bool fits = row.width <= 886 && row.height <= 650;
        // Reads as "if it fits, the size is unchanged". The tolerance of 3 pixels above is meant
        // for scaled pictures only.
        EXPECT_TRUE(!fits || read.image.size() == QSize(row.width, row.height)) << row.name;
    }

    // Indexed and black-and-white pictures are made true colour and 256 greys.
    struct Pixels {
        const char* name;
        QImage::Format format;
        QImage::Format shown;
    } pixels[] = {{"plan.bmp", QImage::Format_Indexed8, QImage::Format_RGB32},
                  {"scan.png", QImage::Format_Mono, QImage::Format_Grayscale8}};
    for (const Pixels& p : pixels) {
        QImage source(64, 48, p.format);
        if (p.format == QImage::Format_Indexed8) {
            source.setColorCount(16);
            for (int i = 0; i < 16; ++i)
                source.setColor(i, qRgb(i * 16, 255 - i * 16, 90));
        } else {
            source.setColorCount(2);
            source.setColor(0, qRgb(0, 0, 0));
            source.setColor(1, qRgb(255, 255, 255));
        }
        // Diagonal stripes that use every colour of the palette. The remainder keeps the index
        // within the table: 0 to 15 for the indexed picture, 0 or 1 for the black-and-white one.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                source.setPixel(x, y, static_cast<uint>((x + y) % source.colorCount()));
        QByteArray bytes;
        QString error;
        ASSERT_TRUE(imaging::Encode(source, imaging::FormatFromExtension(p.name), bytes, error));
        const std::string path = testutils::SandboxDir() + "/" + p.name;
        testutils::WriteBytes(path, bytes.toStdString());
        frame->LoadPicture(0, QString::fromStdString(path));
        const QImage shown = frame->Images()[0]->Picture();
        EXPECT_EQ(shown.colorCount(), 0) << p.name << ": no palette is left";
        // Reads as "if true colour is expected, the picture must not have turned grey"; dropping
        // the palette without applying it would lose the colours.
        EXPECT_TRUE(p.shown != QImage::Format_RGB32 || !shown.isGrayscale()) << p.name << ": colours kept";
        EXPECT_EQ(frame->Images()[0]->PictureFormat(), static_cast<uint8_t>(imaging::Format::Jpeg));
        EXPECT_EQ(VXToQString(sheet->GetFile("Soubor1")->GetName()),
                  QFileInfo(p.name).completeBaseName() + ".jpg");
    }

    // The stored copy takes the option's quality.
    const std::string photo = PictureFile("q.png", 800, 600, imaging::Format::Png);
    // The option is set before the load because the quality is applied while the picture is being
    // converted; a copy already stored would not change.
    auto storedSize = [&](int quality) {
        GetOptions(OPT_PROGRAM)->SetByte("Kvalita JPEG", static_cast<uint8_t>(quality));
        frame->LoadPicture(1, QString::fromStdString(photo));
        QApplication::processEvents();
        return sheet->GetFile("Soubor2")->GetFile()->GetSize();
    };
    // Both calls load the same photo into the same place, so quality is the only difference
    // between the two sizes. The check asks for more than a factor of two, to be clear of small
    // variations.
    const int64_t low = storedSize(5), high = storedSize(95);
    EXPECT_LT(low * 2, high);
}

TEST_F(AttachmentsTest, EditCommandGoesToThePhotoEditor) {
    TVXDataObject* entry = NewEntry();
    std::unique_ptr<TFPrilohyItem> dialog;
    TVXImage* image = PhotoSheetPicture(entry, dialog);
    ASSERT_NE(image, nullptr);

    // Unset, the command does nothing.
    EditPictureFileHook() = nullptr;
    image->ImageEditClick(image);
    // Set, it gets the sheet record and the control; its result shows in the sheet.
    TVXDataObject* seenData = nullptr;
    QObject* seenSender = nullptr;
    // The hook is global while this lambda refers to locals of the test, so it is cleared again
    // right after the click.
    EditPictureFileHook() = [&](TVXDataObject* data, QObject* sender) {
        seenData = data;
        seenSender = sender;
        TVXFile* file = data->GetFile("Soubor1");
        const std::string path = PictureFile("edited.png", 20, 10, imaging::Format::Png);
        file->LoadFile(path.c_str());
        // The new contents were put into the record behind the control's back; GetData makes the
        // control read them, otherwise it would go on showing the 60 by 40 picture.
        static_cast<TVXImage*>(sender)->GetData();
    };
    image->ImageEditClick(image);
    EditPictureFileHook() = nullptr;
    EXPECT_EQ(seenData, Sheet(entry, 0));
    EXPECT_EQ(seenSender, image);
    EXPECT_EQ(image->Picture().size(), QSize(20, 10));
}

TEST_F(AttachmentsTest, EditCommandOpensTheModalPhotoEditorOnACopy) {
    TVXDataObject* entry = NewEntry();
    std::unique_ptr<TFPrilohyItem> dialog;
    TVXImage* image = PhotoSheetPicture(entry, dialog);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->Picture().size(), QSize(60, 40));
    TVXFile* file = Sheet(entry, 0)->GetFile("Soubor1");
    const TVXString stored = file->GetName();
    const QString tmp = VXToQString(GetTmpDir());
    EditPictureFileHook() = EditPictureFileInEditor;

    // Ok writes the copy, then the question decides whether the item takes it.
    struct Case {
        int answer;
        // The order of the cases matters, as both work on the same sheet. Refusing keeps 60 by 40,
        // so the second case starts from the original size and its quarter turn gives 40 by 60.
        QSize after;
    } cases[] = {{IDNO, {60, 40}}, {IDYES, {40, 60}}};
    for (const Case& c : cases) {
        testutils::MessageBoxRecorder boxes(c.answer);
        QString copy;
        // Has to be set before the edit command, which does not return until the editor is closed.
        // Should another window come up, copy stays empty and the path checks below fail.
        testutils::OnNextModal([&](QWidget* w) {
            auto* editor = dynamic_cast<TFFotoEditor*>(w);
            if (!editor) return;
            copy = editor->FileName;
            EXPECT_EQ(editor->windowTitle(), U("Editor fotografií"));
            QTest::mouseClick(editor->findChild<QAbstractButton*>("RotationRightButton"), Qt::LeftButton);
            if (c.answer == IDYES) editor->grab().save(testutils::GrabPath("fotoeditor_modal.png"));
            QTest::mouseClick(editor->findChild<QAbstractButton*>("SaveButton"), Qt::LeftButton);
        });
        image->ImageEditClick(image);
        // The copy lies in the user's temporary folder under a name of its own with the stored
        // name's extension, and is gone after the call.
        EXPECT_TRUE(copy.startsWith(tmp)) << copy.toStdString();
        EXPECT_TRUE(copy.endsWith("." + QFileInfo(VXToQString(stored)).suffix())) << copy.toStdString();
        EXPECT_FALSE(QFileInfo::exists(copy));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Chcete zapsat provedené změny?");
        EXPECT_EQ(boxes.Shown()[0].title, "Dotaz");
        EXPECT_EQ(boxes.Shown()[0].flags, unsigned(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(image->Picture().size(), c.after) << c.answer;
        // Even when the edited copy is accepted, only the contents change; the item keeps its name
        // and does not take that of the temporary copy.
        EXPECT_EQ(file->GetName(), stored);
    }

    // An item without contents opens nothing (a window opened by mistake is closed at once).
    file->ClearContents();
    testutils::MessageBoxRecorder boxes(IDNO);
    bool opened = false;
    // Fires in the event loop of a modal window, if one opens, and closes it, so that a failure
    // shows as a failed check and not as a test that hangs.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = true;
            static_cast<QDialog*>(w)->done(0);
        }
    });
    EditPictureFile(Sheet(entry, 0), image);
    // When no window opened, the timer has not run yet. It runs here, before the flag is checked
    // and while the locals it refers to are still alive.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(boxes.Shown().empty());
    EditPictureFileHook() = nullptr;
}

// A DCX of the pictures as its pages, each page a PCX of the imaging layer.
std::string DcxFile(const std::string& name, const std::vector<QImage>& pages) {
    QByteArray table("\xB1\x68\xDE\x3A", 4), body;
    // Where the first page starts: after the four-byte signature, one four-byte offset per page
    // and the closing zero. Three pages give 4 + 4 * 4 = 20.
    const uint32_t first = 4 + 4 * static_cast<uint32_t>(pages.size() + 1);
    for (const QImage& page : pages) {
        QByteArray pcx;
        QString error;
        EXPECT_TRUE(imaging::Encode(page, imaging::Format::Pcx, pcx, error)) << error.toStdString();
        // Must be taken before the page is appended: the body's size so far is the distance of
        // this page from the first one. The loop below writes the offset with its lowest byte
        // first.
        const uint32_t at = first + static_cast<uint32_t>(body.size());
        for (int i = 0; i < 4; ++i)
            table.append(static_cast<char>(at >> (8 * i)));
        body += pcx;
    }
    // A zero offset ends the table; a reader finds the number of pages by it, as no count is
    // stored.
    table.append(QByteArray(4, '\0'));
    const std::string path = testutils::SandboxDir() + "/" + name;
    testutils::WriteBytes(path, (table + body).toStdString());
    return path;
}

TEST_F(AttachmentsTest, PcxAndDcxGoOntoAPhotoSheetAndIntoThePhotoEditor) {
    const std::string pcx = PictureFile("scan.pcx", 90, 60, imaging::Format::Pcx);
    std::vector<QImage> pages;
    for (QColor colour : {QColor(200, 30, 30), QColor(30, 160, 40), QColor(40, 60, 210)}) {
        // The pages differ in width, 70, 80 and 90, as well as in colour, so a page read under the
        // wrong number shows in both checks.
        QImage page(70 + 10 * static_cast<int>(pages.size()), 50, QImage::Format_RGB32);
        page.fill(colour);
        pages.push_back(page);
    }
    const std::string dcx = DcxFile("fax.dcx", pages);

    TVXDataObject* entry = NewEntry();
    auto dialog = Dialog(entry);
    dialog->ImageClick(dialog->Image[2]);
    auto* frame = Find<TFFotoLayoutFrame>(dialog.get());
    ASSERT_NE(frame, nullptr);
    ASSERT_GE(frame->Images().size(), 2u);
    frame->LoadPicture(0, QString::fromStdString(pcx));
    frame->LoadPicture(1, QString::fromStdString(dcx));
    QApplication::processEvents();
    // Both become JPEG copies on the sheet; the DCX gives its first page.
    EXPECT_EQ(frame->Images()[0]->Picture().pixel(5, 5), qRgb(180, 120, 60));
    EXPECT_EQ(frame->Images()[1]->Picture().pixel(5, 5), qRgb(200, 30, 30));
    EXPECT_EQ(VXToQString(Sheet(entry, 0)->GetFile("Soubor1")->GetName()), "scan.jpg");
    EXPECT_EQ(VXToQString(Sheet(entry, 0)->GetFile("Soubor2")->GetName()), "fax.jpg");
    dialog->resize(900, 640);
    dialog->grab().save(testutils::GrabPath("attachments_pcx_dcx.png"));

    // The picture view reads every page of the DCX by its number.
    TVXImageScrollBox view;
    for (int page = 1; page <= 3; ++page) {
        // Pages are numbered from 1, while the vector with the originals counts from 0.
        view.LoadFromFile(QString::fromStdString(dcx), page);
        EXPECT_EQ(view.Picture().size(), pages[static_cast<size_t>(page - 1)].size());
        EXPECT_EQ(view.Picture().pixel(3, 3), pages[static_cast<size_t>(page - 1)].pixel(3, 3));
    }
    try {
        view.LoadFromFile(QString::fromStdString(dcx), 4);
        // Reached only when the load did not throw; asking for a page past the last one has to end
        // in an exception that names the number.
        ADD_FAILURE() << "a fourth page was read";
    } catch (const EVXException& e) {
        EXPECT_EQ(VXToQString(e.Message()), U("Soubor nemá obrázek číslo 4."));
    }

    // The photo editor opens the sheet's picture that came from the PCX.
    EditPictureFileHook() = EditPictureFileInEditor;
    testutils::MessageBoxRecorder boxes(IDNO);
    QSize shown;
    testutils::OnNextModal([&](QWidget* w) {
        auto* editor = dynamic_cast<TFFotoEditor*>(w);
        if (!editor) return;
        // The size is copied out while the editor is open, since the frame and its picture are not
        // available after the call.
        shown = editor->FFotoEditorFrame1->VXImageScrollBox1->Picture().size();
        editor->grab().save(testutils::GrabPath("fotoeditor_pcx.png"));
        QTest::mouseClick(editor->findChild<QAbstractButton*>("CancelButton"), Qt::LeftButton);
    });
    frame->Images()[0]->ImageEditClick(frame->Images()[0]);
    EXPECT_EQ(shown, QSize(90, 60));
    EditPictureFileHook() = nullptr;
}

TEST_F(AttachmentsTest, DocumentSheetsCheckTheTypeAndHandOverSafely) {
    TVXDataObject* entry = NewEntry();
    auto dialog = Dialog(entry);
    // The extension is in capitals on purpose: the type check must ignore case, and the stored
    // name must keep the spelling.
    const std::string pdf = PlainFile("a.PDF", "%PDF-1.4 first");
    chosenFile = QString::fromStdString(pdf);
    // This method of the dialog adds the PDF sheet and asks for its file at once. The frame has a
    // method of the same name, used further down, which chooses a file for the sheet that is
    // already there.
    dialog->VXButton3Click();
    auto* frame = Find<TFDocumentFrame>(dialog.get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(lastFilter, U("Dokument ve formátu PDF|*.pdf"));
    TVXDataObject* sheet = Sheet(entry, 0);
    EXPECT_EQ(sheet->GetFile("Soubor1")->GetName(), "a.PDF"_vx);
    // The file field keeps the bare name, while the full path of the source goes to "Popis1" and
    // is what the path box shows.
    EXPECT_EQ(sheet->GetString("Popis1"), TVXString(pdf.c_str()));
    EXPECT_EQ(frame->PathEdit->text(), QString::fromStdString(pdf));
    EXPECT_TRUE(entry->GetBool(C("Příloha")));

    // Wrong types are told and change nothing.
    for (const char* name : {"a.pdf.exe", "a.doc", "pdf"}) {
        // Only the last extension counts, so "a.pdf.exe" is refused, and a file merely called
        // "pdf" has none.
        chosenFile = QString::fromStdString(PlainFile(name, "other"));
        testutils::MessageBoxRecorder boxes(IDOK);
        frame->VXButton3Click();
        ASSERT_EQ(boxes.Shown().size(), 1u) << name;
        EXPECT_EQ(boxes.Shown()[0].text, "Vkládaná příloha musí být typu PDF.");
        EXPECT_EQ(boxes.Shown()[0].title, "Upozornění");
        EXPECT_EQ(sheet->GetFile("Soubor1")->GetName(), "a.PDF"_vx) << name;
    }

    // Each frame's accepted types.
    struct Row {
        void (TFPrilohyItem::*add)();
        const char* file;
        bool accepted;
        const char* message;
    } rows[] = {
        {&TFPrilohyItem::VXButton1Click, "w.docx", true, ""},
        {&TFPrilohyItem::VXButton1Click, "w.DOC", true, ""},
        {&TFPrilohyItem::VXButton1Click, "w.xls", false, "Vkládaná příloha musí být typu DOC nebo DOCX."},
        {&TFPrilohyItem::VXButton2Click, "x.xlsx", true, ""},
        {&TFPrilohyItem::VXButton2Click, "x.pdf", false, "Vkládaná příloha musí být typu XLS nebo XLSX."},
    };
    for (const Row& row : rows) {
        chosenFile = QString::fromStdString(PlainFile(row.file, "doc"));
        testutils::MessageBoxRecorder boxes(IDOK);
        ((*dialog).*row.add)();
        // Each row adds a sheet of its own, even when the file is refused; the last record is
        // therefore the row's sheet, and after a refusal its file does not carry the chosen name.
        TVXDataObject* last = Sheet(entry, entry->GetList("Soubory")->Count() - 1);
        EXPECT_EQ(last->GetFile("Soubor1")->GetName() == TVXString(row.file), row.accepted) << row.file;
        EXPECT_EQ(boxes.Shown().size(), row.accepted ? 0u : 1u) << row.file;
        if (!row.accepted && !boxes.Shown().empty()) {
            EXPECT_EQ(boxes.Shown()[0].text, row.message);
        }
    }

    // The page count is typed in.
    frame->PagesEdit->setText("12");
    // Changing the text of the box does not touch the record; this call carries the typed value
    // over.
    frame->PagesEdit->SetData(nullptr, soNormalSet);
    EXPECT_EQ(sheet->GetDword(C("Počet stran")), 12u);

    // Open and print write the stored file into the temporary folder and hand it to the desktop.
    QTextBrowser opener;
    int opened = 0;
    QObject::connect(&opener, &QTextBrowser::sourceChanged, [&] { ++opened; });
    // Desktop calls for file addresses now go to the browser object's setSource, so no program is
    // started and the address handed over can be read back from it.
    QDesktopServices::setUrlHandler("file", &opener, "setSource");
    const QString tmp = VXToQString(GetTmpDir());
    struct Name {
        const char* stored;
        // The name under which a stored file is written. Folder parts are dropped, so
        // "../../outside/b.pdf" becomes "b.pdf" in the temporary folder. A name not ending in .pdf
        // gets it added: "run.sh" becomes "run.sh.pdf". When no usable name is left, as with ".."
        // or an empty one, it is "Priloha.pdf".
        const char* written;
    } names[] = {
        {"a.PDF", "a.PDF"},       {"../../outside/b.pdf", "b.pdf"},
        {"run.sh", "run.sh.pdf"}, {"c.pdf.exe", "c.pdf.exe.pdf"},
        {"..", "Priloha.pdf"},    {"", "Priloha.pdf"},
    };
    TVXFile* file = sheet->GetFile("Soubor1");
    for (const Name& n : names) {
        file->ChangeName(n.stored);
        // The name is appended directly, which relies on the temporary folder's path ending with a
        // separator.
        const QString expected = tmp + n.written;
        // Removes what an earlier row or run left, so that the contents read below must come from
        // this click; two of the rows write the same "Priloha.pdf".
        QFile::remove(expected);
        frame->VXButton1Click();
        EXPECT_EQ(opener.source(), QUrl::fromLocalFile(expected)) << n.stored;
        EXPECT_EQ(testutils::ReadBytes(expected.toStdString()), "%PDF-1.4 first") << n.stored;
        EXPECT_EQ(QFileInfo(expected).absolutePath() + "/", tmp);
    }
    // Opening twice writes the same file twice; print hands over the same way.
    file->ChangeName("a.PDF");
    frame->VXButton1Click();
    // Spoils the written file, so the original text can come back only if printing writes the
    // stored contents anew instead of reusing the file on disk.
    testutils::WriteBytes((tmp + "a.PDF").toStdString(), "changed");
    opened = 0;
    frame->VXButton2Click();
    EXPECT_EQ(testutils::ReadBytes((tmp + "a.PDF").toStdString()), "%PDF-1.4 first");
    EXPECT_EQ(opener.source(), QUrl::fromLocalFile(tmp + "a.PDF"));
    // An empty file hands nothing over.
    opener.setSource(QUrl());
    file->Clear();
    // The counter is reset after the browser's source has been cleared, because that change may
    // itself be counted.
    opened = 0;
    frame->VXButton2Click();
    EXPECT_EQ(opened, 0);
    // The handler holds for the whole process while the browser object is local to this test.
    QDesktopServices::unsetUrlHandler("file");

    // The notes of the sheet.
    QStringList texts;
    for (auto* l : frame->findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.contains(U("Příloha PDF není tisknuta zároveň s odhadem")));
    EXPECT_TRUE(texts.contains(U("a není ani součástí výstupního PDF souboru !")));
}

TEST_F(AttachmentsTest, GrabDialogWithSheets) {
    TVXDataObject* entry = NewEntry();
    entry->SetString("Text", "Fotodokumentace nemovitosti"_vx);
    auto dialog = Dialog(entry);
    wizardFiles.clear();
    for (int i = 0; i < 4; ++i)
        wizardFiles << QString::fromStdString(
            PictureFile("g" + std::to_string(i) + ".png", 1200, 900 - i * 150, imaging::Format::Png));
    dialog->ImageWizardClick();
    chosenFile = QString::fromStdString(PlainFile("posudek.pdf", "%PDF-1.4"));
    // Adds the second tab and makes it active, so the first image shows the PDF sheet; switching
    // to page 0 afterwards brings back the photos for the second.
    dialog->VXButton3Click();
    dialog->show();
    QApplication::processEvents();
    dialog->grab().save(testutils::GrabPath("attachments_dialog_pdf.png"));
    dialog->VXPageControl1->setCurrentIndex(0);
    QApplication::processEvents();
    dialog->grab().save(testutils::GrabPath("attachments_dialog_photos.png"));
    dialog->hide();
}

} // namespace
