/*
 * Edits one entry of the attachments list in a dialog: its name and attachment flag on the left, a
 * tab for each sheet record of its list "Soubory" on the right. The caller constructs it, calls
 * BuildSheets for the records already there and then shows it. A new sheet is made in the order
 * record, tab, frame, by NewSheet, NewTab and PlaceSheet. Removing a sheet at first just hides its
 * tab; FormClose drops the hidden tabs with their records and writes the page and file totals into
 * the entry.
 */
#include "PrilohyItem.h"

#include "AttachmentPictures.h"
#include "AttachmentRecords.h"
#include "AttachmentSheets.h"
#include "Imaging.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXFile.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXPageControl.h"
#include "VXStream.h"
#include "VXStringEdit.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A 52 x 52 picture that answers a click.
class TClickPicture : public QLabel {
public:
    TClickPicture(QWidget* parent, const QPixmap& picture, int tag) : QLabel(parent) {
        setPixmap(picture);
        setFixedSize(52, 52);
        setFrameShape(QFrame::Box);
        setCursor(Qt::PointingHandCursor);
        // ImageClick reads the layout kind back from this property.
        setProperty("Tag", tag);
    }
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The release must fall inside the picture, so dragging off it before letting go cancels
        // the click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick) OnClick();
    }
};

// Indexed like the four quick buttons in the constructor; the two arrays must keep the same order.
const char* const kQuickNames[] = {"Výpis z katastru nemovitostí pro LV č.  ze dne",
                                   "Snímek katastrální mapy ze dne", "Fotodokumentace nemovitosti",
                                   "Mapa oblasti"};

// Maps a sheet's stored kind to the base of its frame's object name. PlaceSheet also uses it to
// test whether a kind is known, so it must list exactly the kinds NewFrame can build. There is no
// 4: that tag belongs to the picture that starts the wizard.
const char* FormNameOf(uint8_t kind) {
    switch (kind) {
    case 1:
        return "FFotoLayoutOneFrame";
    case 2:
        return "FFotoLayoutTwoFrame";
    case 3:
        return "FFotoLayoutThreeFrame";
    case 5:
        return "FFotoLayoutThree3Frame";
    case 6:
        return "FFotoLayoutFourFrame";
    case 7:
        return "FFotoLayoutFiveFrame";
    case 8:
        return "FFotoLayoutSixFrame";
    case 9:
        return "FFotoLayoutEightFrame";
    case 30:
        return "FFotoLayoutTextFrame";
    case 20:
        return "FWordFrame";
    case 21:
        return "FExcelFrame";
    case 22:
        return "FPDFFrame";
    default:
        return nullptr;
    }
}

// Builds the frame for a kind. PlaceSheet uses the result without a null check, so a kind added to
// FormNameOf has to be added here as well.
TVXMainFrame* NewFrame(uint8_t kind, TVXComponent* owner, QWidget* tab) {
    switch (kind) {
    case 1:
        return new TFFotoLayoutOneFrame(owner, tab);
    case 2:
        return new TFFotoLayoutTwoFrame(owner, tab);
    case 3:
        return new TFFotoLayoutThreeFrame(owner, tab);
    case 5:
        return new TFFotoLayoutThree3Frame(owner, tab);
    case 6:
        return new TFFotoLayoutFourFrame(owner, tab);
    case 7:
        return new TFFotoLayoutFiveFrame(owner, tab);
    case 8:
        return new TFFotoLayoutSixFrame(owner, tab);
    case 9:
        return new TFFotoLayoutEightFrame(owner, tab);
    case 30:
        return new TFFotoLayoutTextFrame(owner, tab);
    case 20:
        return new TFWordFrame(owner, tab);
    case 21:
        return new TFExcelFrame(owner, tab);
    case 22:
        return new TFPDFFrame(owner, tab);
    default:
        return nullptr;
    }
}

// The wizard's layout for n pictures.
uint8_t WizardKind(qsizetype n) {
    // Indexed by the picture count less one: 3 pictures give kind 3, 4 give 6, 5 give 7 and 6 give
    // 8. Seven or more give kind 9, and zero is treated as one.
    static const uint8_t kinds[] = {1, 2, 3, 6, 7, 8};
    return n >= 7 ? 9 : kinds[std::max<qsizetype>(n, 1) - 1];
}

TVXButton* Button(QWidget* parent, TVXComponent* owner, const char* name, const char* text) {
    auto* b = new TVXButton(parent, owner);
    b->setObjectName(name);
    b->setText(U(text));
    return b;
}

TVXLabel* Label(QWidget* parent, TVXComponent* owner, const char* name, const char* text) {
    auto* l = new TVXLabel(parent, owner);
    l->setObjectName(name);
    l->SetAutoWidth(true);
    l->SetText(U(text));
    return l;
}

} // namespace

// Returns a reference to the one stored function, so assigning to it replaces the file chooser
// that ImageWizardClick calls.
TFPrilohyItem::TWizardDialog& TFPrilohyItem::WizardDialog() {
    static TWizardDialog dialog = [](QWidget* parent) {
        return QFileDialog::getOpenFileNames(parent, U("Rychlé vkládání obrázků"), QString(),
                                             imaging::OpenDialogFilter());
    };
    return dialog;
}

TFPrilohyItem::TFPrilohyItem(QWidget* parent, TVXComponent* owner) : TVXDialogForm(parent, owner) {
    setObjectName("FPrilohyItem");
    setWindowTitle(U("Podklady a přílohy"));
    setFixedSize(890, 573);
    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);

    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    VXLabel1 = Label(this, this, "VXLabel1", "Název:");
    left->addWidget(VXLabel1);
    VXStringEdit1 = new TVXStringEdit(this, this);
    VXStringEdit1->setObjectName("VXStringEdit1");
    // Ties the field to the entry's item "Text"; the check box below is tied to "Příloha" in the
    // same way.
    VXStringEdit1->Reference = "Text";
    left->addWidget(VXStringEdit1);
    VXCheckBox1 = new TVXCheckBox(this, this);
    VXCheckBox1->setObjectName("VXCheckBox1");
    VXCheckBox1->Reference = U("Příloha");
    VXCheckBox1->setText(U("Použít jako přílohu"));
    left->addWidget(VXCheckBox1);

    VXLabel4 = Label(this, this, "VXLabel4", "Rychlá zadání:");
    left->addSpacing(6);
    left->addWidget(VXLabel4);
    const char* const quick[] = {"Výpis z KN", "Snímek z katastrální mapy", "Fotodokumentace",
                                 "Mapa oblasti"};
    // Two rows sized by their texts: the long name needs more than half the width.
    QHBoxLayout* quickRows[2] = {new QHBoxLayout, new QHBoxLayout};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "VXButton" + std::to_string(6 + i);
        VXButton[6 + i] = Button(this, this, name.c_str(), quick[i]);
        // Captures i by value, since the loop variable is gone when the button is pressed.
        VXButton[6 + i]->OnClick = [this, i](TVXButton*) { QuickName(i); };
        quickRows[i / 2]->addWidget(VXButton[6 + i]);
    }
    for (QHBoxLayout* row : quickRows)
        left->addLayout(row);

    left->addSpacing(6);
    VXLabel3 = Label(this, this, "VXLabel3", "Vložit dokument:");
    left->addWidget(VXLabel3);
    auto* text = new TClickPicture(this, LayoutPicture(30), 30);
    text->setObjectName("Image10");
    text->setToolTip(U("Dokument"));
    text->OnClick = [this] { TextImageClick(); };
    Image[10] = text;
    left->addWidget(text);

    VXLabel2 = Label(this, this, "VXLabel2", "Vložit list fotodokumentace:");
    left->addWidget(VXLabel2);
    auto* pictures = new QGridLayout;
    pictures->setSpacing(4);
    const int tags[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < 9; ++i) {
        auto* picture = new TClickPicture(this, LayoutPicture(static_cast<uint8_t>(tags[i])), tags[i]);
        picture->setObjectName("Image" + QString::number(i + 1));
        // Tag 4 is no layout of its own: it opens the wizard, which chooses a layout by the number
        // of files.
        if (tags[i] == 4) {
            picture->setToolTip(U("Rychlé vkládání obrázků"));
            picture->OnClick = [this] { ImageWizardClick(); };
        } else {
            picture->OnClick = [this, picture] { ImageClick(picture); };
        }
        Image[i + 1] = picture;
        // Five pictures to a row: i = 7 lands in row 1, column 2.
        pictures->addWidget(picture, i / 5, i % 5);
    }
    left->addLayout(pictures);

    left->addSpacing(6);
    VXButton[1] = Button(this, this, "VXButton1", "Vložit dok. MS Wordu");
    VXButton[1]->setIcon(DocumentButtonPicture('W'));
    VXButton[1]->OnClick = [this](TVXButton*) { VXButton1Click(); };
    VXButton[2] = Button(this, this, "VXButton2", "Vložit dok. MS Excelu");
    VXButton[2]->setIcon(DocumentButtonPicture('X'));
    VXButton[2]->OnClick = [this](TVXButton*) { VXButton2Click(); };
    VXButton[3] = Button(this, this, "VXButton3", "Vložit dokument PDF");
    VXButton[3]->setIcon(DocumentButtonPicture('P'));
    VXButton[3]->OnClick = [this](TVXButton*) { VXButton3Click(); };
    VXButton[5] = Button(this, this, "VXButton5", "Odstranit aktivní list");
    VXButton[5]->setIcon(DocumentButtonPicture('-'));
    VXButton[5]->OnClick = [this](TVXButton*) { VXButton5Click(); };
    for (int i : {1, 2, 3, 5})
        left->addWidget(VXButton[i]);
    left->addStretch(1);
    VXButton[4] = Button(this, this, "VXButton4", "Ok");
    VXButton[4]->OnClick = [this](TVXButton*) { VXButton4Click(); };
    left->addWidget(VXButton[4]);

    auto* leftBox = new QWidget(this);
    leftBox->setFixedWidth(300);
    // The controls were created as children of the dialog; setting the layout moves them into
    // leftBox, whose fixed width then holds for all of them.
    leftBox->setLayout(left);
    top->addWidget(leftBox);

    VXPageControl1 = new TVXPageControl(this, this);
    VXPageControl1->setObjectName("VXPageControl1");
    top->addWidget(VXPageControl1, 1);

    // QDialog emits finished on accept and reject alike, so the clean-up does not depend on the Ok
    // button.
    connect(this, &QDialog::finished, this, [this](int) { FormClose(); });
    Loaded();
}

// Adds an empty page captioned for the kind. The page needs its layout here because PlaceSheet
// adds the frame to it; active brings the page to the front, which BuildSheets does not want for
// existing sheets.
QWidget* TFPrilohyItem::NewTab(uint8_t kind, bool active) {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    const int index = VXPageControl1->AddPage(tab, SheetCaption(kind));
    if (active) VXPageControl1->setCurrentIndex(index);
    return tab;
}

TVXMainFrame* TFPrilohyItem::PlaceSheet(QWidget* tab, TVXDataObject* record, uint8_t kind,
                                        const char* formName) {
    // An unknown kind gets no frame, so callers must expect null.
    if (!FormNameOf(kind)) return nullptr;
    // The record is set on the tab before the frame is constructed there, so it is already in
    // place when the frame's constructor runs.
    SetFrameData(tab, record, nullptr);
    TVXMainFrame* frame = NewFrame(kind, this, tab);
    // The running number keeps object names distinct when a kind occurs twice, as in
    // "FFotoLayoutOneFrame1" and "FFotoLayoutOneFrame2".
    frame->setObjectName(QString::fromLatin1(formName ? formName : FormNameOf(kind)) +
                         QString::number(++sheetNumber_));
    tab->layout()->addWidget(frame);
    frame->show();
    return frame;
}

// Makes one tab for each stored record, in list order. It adds to the tabs already there, so it is
// meant to be called once, before the dialog is shown.
void TFPrilohyItem::BuildSheets() {
    TVXList* sheets = DataObject ? DataObject->GetList("Soubory") : nullptr;
    for (uint32_t i = 0; sheets && i < sheets->Count(); ++i) {
        auto* record = dynamic_cast<TVXDataObject*>(sheets->GetItem(static_cast<uint16_t>(i)));
        if (!record) continue;
        const uint8_t kind = record->GetByte("Druh podkladu");
        PlaceSheet(NewTab(kind, false), record, kind);
    }
}

// Creates a sheet record and puts it into the entry's list. It returns null when there is no entry
// or no list, and the callers then add no tab.
TVXDataObject* TFPrilohyItem::NewSheet(uint8_t kind) {
    TVXList* sheets = DataObject ? DataObject->GetList("Soubory") : nullptr;
    if (!sheets) return nullptr;
    // The bank's protocol keeps its own sheet class.
    TVXDataClass* sheetClass = DataObject->GetListClass("Soubory");
    auto* record = new TVXDataClassObject(sheetClass ? sheetClass : DC_SOUBOR());
    // The kind is stored with the record because BuildSheets chooses the frame by it when the
    // entry is opened again.
    record->SetByte("Druh podkladu", kind);
    sheets->Insert(record);
    return record;
}

void TFPrilohyItem::MarkAttached() {
    if (DataObject) DataObject->SetBool(Utf8ToVX("Příloha").c_str(), true);
    // The flag was written straight into the entry, so the check box has to be brought in line
    // with it.
    VXCheckBox1->GetData();
}

TVXMainFrame* TFPrilohyItem::AddSheet(uint8_t kind) {
    TVXDataObject* record = NewSheet(kind);
    if (!record) return nullptr;
    QWidget* tab = NewTab(kind, true);
    TVXMainFrame* frame = PlaceSheet(tab, record, kind);
    // Runs the frame's own button handler right after creation. BuildSheets skips this step, so
    // sheets that already exist are just shown.
    if (auto* document = dynamic_cast<TFDocumentFrame*>(frame)) document->VXButton3Click();
    MarkAttached();
    return frame;
}

void TFPrilohyItem::ImageClick(QLabel* sender) {
    if (sender) AddSheet(static_cast<uint8_t>(sender->property("Tag").toInt()));
}

void TFPrilohyItem::TextImageClick() {
    AddSheet(30);
}

void TFPrilohyItem::VXButton1Click() {
    AddSheet(20);
}
void TFPrilohyItem::VXButton2Click() {
    AddSheet(21);
}
void TFPrilohyItem::VXButton3Click() {
    AddSheet(22);
}

void TFPrilohyItem::ImageWizardClick() {
    // An empty list means that the chooser was cancelled; no sheet is made then.
    const QStringList files = WizardDialog()(this);
    if (!files.isEmpty()) {
        const uint8_t kind = WizardKind(files.size());
        if (TVXDataObject* record = NewSheet(kind)) {
            QWidget* tab = NewTab(kind, true);
            // The cast relies on WizardKind giving only kinds 1, 2, 3 and 6 to 9, the photo
            // layouts. The frame is not null for the same reason.
            auto* frame = static_cast<TFFotoLayoutFrame*>(PlaceSheet(tab, record, kind, "FFotoLayoutFrame"));
            // A file that is no readable picture is skipped with its message; the next file takes
            // the picture it would have had.
            size_t next = 0;
            // Stops when the files or the picture places run out, so files beyond the layout's
            // last place are not loaded. With three files of which the second is unreadable, the
            // first takes place 0 and the third place 1.
            for (qsizetype i = 0; i < files.size() && next < frame->Images().size(); ++i) {
                try {
                    frame->LoadPicture(next, files[i]);
                    ++next;
                } catch (const EVXException& e) {
                    VXMessageBox(TVXString(e.what()), "Chyba"_vx, MB_OK | MB_ICONSTOP);
                }
            }
        }
    }
    MarkAttached();
}

void TFPrilohyItem::QuickName(int which) {
    if (which < 0 || which > 3) return;
    TVXString text = Utf8ToVX(kQuickNames[which]);
    // Goes through the edit control and not the record, so that the field shows the new name. The
    // cast only fits the parameter type; text stays alive until the call returns.
    VXStringEdit1->SetData(const_cast<char*>(text.c_str()), soNormalSet);
}

void TFPrilohyItem::VXButton4Click() {
    CloseNow();
}

void TFPrilohyItem::VXButton5Click() {
    const int index = VXPageControl1->currentIndex();
    if (index < 0) return;
    // The tab and its record stay until FormClose, which recognises removed sheets by their hidden
    // tabs. Hiding a tab for any other reason would therefore delete its sheet.
    VXPageControl1->setTabVisible(index, false);
    // The next visible sheet becomes the active one.
    for (int i = 0; i < VXPageControl1->count(); ++i)
        if (VXPageControl1->isTabVisible(i)) {
            // The search starts at tab 0, so hiding the last of three visible tabs activates the
            // first. With none left, nothing is selected.
            VXPageControl1->setCurrentIndex(i);
            break;
        }
}

void TFPrilohyItem::FormClose() {
    // Lets the clean-up and the totals run once, even if closing is signalled again.
    if (closed_) return;
    closed_ = true;
    TVXList* sheets = DataObject ? DataObject->GetList("Soubory") : nullptr;
    // Goes from the last tab down, because removing one shifts the indexes of those after it; the
    // ones still to be visited keep theirs.
    for (int i = VXPageControl1->count() - 1; i >= 0; --i) {
        if (VXPageControl1->isTabVisible(i)) continue;
        QWidget* tab = VXPageControl1->widget(i);
        // Takes the page out of the control without deleting it, so its frame can still be
        // searched for the record below.
        VXPageControl1->removeTab(i);
        // The removed sheet's record goes with its tab.
        for (QWidget* w : tab->findChildren<QWidget*>())
            if (auto* frame = dynamic_cast<TVXMainFrame*>(w); frame && frame->DataObject && sheets)
                sheets->Remove(frame->DataObject);
        // Must follow the search, since the frames that hold the record pointers are deleted with
        // the tab.
        delete tab;
    }
    if (!DataObject || !sheets) return;
    // Counted after the hidden sheets are gone, so the totals cover just the sheets that remain.
    // Two sheets with 2 and 3 pages, holding 1 and 2 files, give 5 pages and 3 files.
    uint32_t pages = 0, files = 0;
    for (uint32_t i = 0; i < sheets->Count(); ++i) {
        auto* sheet = dynamic_cast<TVXDataObject*>(sheets->GetItem(static_cast<uint16_t>(i)));
        if (!sheet) continue;
        pages += sheet->GetDword(Utf8ToVX("Počet stran").c_str());
        // Only the file items that the sheet's kind uses are looked at, and empty ones are not
        // counted.
        const int k = SheetFileCount(sheet->GetByte("Druh podkladu"));
        for (int n = 1; n <= k; ++n) {
            const TVXFile* file = sheet->GetFile(("Soubor" + std::to_string(n)).c_str());
            if (file && file->GetFile() && file->GetFile()->GetSize() > 0) ++files;
        }
    }
    DataObject->SetDword(Utf8ToVX("Počet stran").c_str(), pages);
    DataObject->SetDword(Utf8ToVX("Počet souboru").c_str(), files);
}
