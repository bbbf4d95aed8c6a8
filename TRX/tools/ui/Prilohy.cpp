/*
 * Shows the entries of a source document list as numbered lines and edits each one in a
 * TFPrilohyItem dialog. InitFrameParams picks the list and attaches it to VXDataSeq1, whose
 * callbacks then build columns, fill lines, create records and refresh a line after editing.
 * Filling, updating and deleting all end in UpdateSizeIndicator, which sums the files again while
 * the indicator is on. InstallAttachmentFrames hooks the frame's creator into the chain that finds
 * page creators by name.
 */
#include "Prilohy.h"

#include "AttachmentPictures.h"
#include "AttachmentRecords.h"
#include "AttachmentSheets.h"
#include "MethodologyCallbacks.h"
#include "PrilohyItem.h"
#include "VXDataClassObject.h"
#include "VXDataSeq.h"
#include "VXFile.h"
#include "VXFocusWalk.h"
#include "VXImageList.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXScrollBox.h"
#include "VXStream.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

const char* const kPages = "Počet stran";
const char* const kAttached = "Příloha";

TVXDataObject* Entry(const QTreeWidgetItem* item) {
    // Null when the line's object is not a data object, so callers must check the result.
    return dynamic_cast<TVXDataObject*>(TVXDataSeq::LineObject(item));
}

bool Flag(TVXDataObject* entry, const char* utf8) {
    return entry->GetBool(Utf8ToVX(utf8).c_str());
}

QString ElectronicText(TVXDataObject* entry) {
    TVXList* sheets = entry->GetList("Soubory");
    // One sheet is enough for "ano", even if no file has been put into it yet.
    return sheets && sheets->Count() > 0 ? U("ano") : U("ne");
}

// Holds the finder that was installed before this one. It returns a reference to a static function
// pointer, so InstallAttachmentFrames can assign through it and FindAttachmentsCreator can read
// it.
TVXReviewInterfaceItem::PageCreator (*&PreviousFinder())(const char*, const char*) {
    static TVXReviewInterfaceItem::PageCreator (*previous)(const char*, const char*) = nullptr;
    return previous;
}

TVXReviewInterfaceItem::PageCreator FindAttachmentsCreator(const char* creator, const char* textItem) {
    if (creator && std::strcmp(creator, "CreateAttachmentsFrame") == 0) return &CreateAttachmentsFrame;
    // Names that are not ours go to the earlier finder; the search ends with null when there was
    // none.
    auto previous = PreviousFinder();
    return previous ? previous(creator, textItem) : nullptr;
}

} // namespace

TFPrilohy::TFPrilohy(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FPrilohy");
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);

    VXPanel2 = new TVXPanel(this, this);
    VXPanel2->setObjectName("VXPanel2");
    auto* head = new QHBoxLayout(VXPanel2);
    head->setContentsMargins(8, 6, 8, 6);
    VXLabel1 = new TVXLabel(VXPanel2, this);
    VXLabel1->setObjectName("VXLabel1");
    VXLabel1->SetAutoWidth(true);
    VXLabel1->SetText(U("Seznam podkladů/příloh:"));
    head->addWidget(VXLabel1);
    head->addStretch(1);
    top->addWidget(VXPanel2);

    VXImageList1 = new TVXImageList(16, 16, this, this);
    VXImageList1->setObjectName("VXImageList1");
    VXImageList1->hide();
    // Three transparent pictures take the indexes 0 to 2, so the source document mark gets 3 and
    // the attachment mark 4. The GetImage calls below rely on these numbers.
    for (int i = 0; i < 3; ++i) {
        QPixmap none(16, 16);
        none.fill(Qt::transparent);
        VXImageList1->Add(none);
    }
    VXImageList1->Add(SourceDocumentPicture());
    VXImageList1->Add(AttachmentPicture());

    VXDataSeq1 = new TVXDataSeq(this, this);
    VXDataSeq1->setObjectName("VXDataSeq1");
    // VXDataSeq1SetColumns measures this text for the width of the name column, so it has to be
    // set before the columns are made.
    VXDataSeq1->LastLineText = U("Vložte další objekt ...");
    VXDataSeq1->OnSetColumns = [this](TVXDataSeq*, void*) { VXDataSeq1SetColumns(); };
    VXDataSeq1->OnFillItems = [this](TVXDataSeq*, TVXList* list, void*) { VXDataSeq1FillItems(list); };
    VXDataSeq1->OnCreateItem = [this](TVXDataSeq*, TVXList*, TVXBasic* pattern, TVXBasic*& created) {
        VXDataSeq1CreateItem(pattern, created);
    };
    VXDataSeq1->OnCreateInterface = [this](TVXDataSeq*, TVXBasic* data) { VXDataSeq1CreateInterface(data); };
    VXDataSeq1->OnUpdateItem = [this](TVXDataSeq*, QTreeWidgetItem* item, void*) {
        VXDataSeq1UpdateItem(item);
    };
    VXDataSeq1->OnDeleteItem = [this](TVXDataSeq*, QTreeWidgetItem*) { VXDataSeq1DeleteItem(); };
    top->addWidget(VXDataSeq1, 1);

    VXPanel1 = new TVXPanel(this, this);
    VXPanel1->setObjectName("VXPanel1");
    auto* foot = new QVBoxLayout(VXPanel1);
    foot->setContentsMargins(8, 6, 8, 8);
    VXLabel2 = new TVXLabel(VXPanel1, this);
    VXLabel2->setObjectName("VXLabel2");
    VXLabel2->SetAutoWidth(true);
    VXLabel2->SetText(U("Ukazatel využítí maximální doporučené velikosti příloh:"));
    foot->addWidget(VXLabel2);
    ProgressBar1 = new QProgressBar(VXPanel1);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 3145728);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    foot->addWidget(ProgressBar1);
    top->addWidget(VXPanel1);

    FinishLoading();
}

void TFPrilohy::InitFrameParams(uint8_t param) {
    // A byte reaches at most 255 and can never equal ProtocolParam, so this overload always
    // selects the list "Podklady" with the size indicator.
    InitFrameParams(static_cast<uint32_t>(param));
}

void TFPrilohy::InitFrameParams(uint32_t param) {
    // A data object that was already set is kept; otherwise the owner's is used.
    if (!DataObject) DataObject = GetDataObject(Owner());
    const bool protocol = param == ProtocolParam;
    const char* path = protocol ? "Prilohy.Podklady" : "Podklady";
    TVXList* list = nullptr;
    entryClass_ = nullptr;
    try {
        if (DataObject) list = DataObject->GetList(path);
        if (list) entryClass_ = DataObject->GetListClass(path);
    } catch (const std::exception&) {
        // Covers a failure of either call: a list whose class could not be read is not shown
        // either, and the frame stays usable with no list.
        list = nullptr;
    }
    // Switched off before the list is attached, so that a size update called meanwhile returns at
    // once. The appraisal's list then gets one sum at the end; the protocol's stays without.
    sizeIndicator_ = false;
    VXDataSeq1->AttachedData(list, this, nullptr);
    if (protocol) return;
    sizeIndicator_ = true;
    UpdateSizeIndicator();
}

void TFPrilohy::VXDataSeq1SetColumns() {
    // The name column is never squeezed below the insertion line's text: a narrow window scrolls
    // the list sideways instead, and a wide one gives the room to the last column.
    const QFontMetrics metrics(VXDataSeq1->font());
    const auto fit = [&metrics](const QString& text, int least) {
        // The text's width plus 24 pixels of room, but no less than the given minimum. With a
        // minimum of 200, a text of 230 pixels gives 254 and one of 90 gives 200.
        return static_cast<uint32_t>(std::max(least, metrics.horizontalAdvance(text) + 24));
    };
    VXDataSeq1->AddColumn(U("Číslo"), 60, false);
    VXDataSeq1->AddColumn(U("Název"), fit(VXDataSeq1->LastLineText, 200), false);
    VXDataSeq1->AddColumn(U("Počet stran"), fit(U("Počet stran"), 100), false);
    VXDataSeq1->AddColumn(U("Elektronická příloha"), fit(U("Elektronická příloha"), 120), false);
    VXDataSeq1->header()->setStretchLastSection(true);
}

void TFPrilohy::VXDataSeq1FillItems(TVXList* list) {
    for (uint32_t i = 0; list && i < list->Count(); ++i) {
        TVXBasic* object = list->GetItem(static_cast<uint16_t>(i));
        auto* entry = dynamic_cast<TVXDataObject*>(object);
        QTreeWidgetItem* item = VXDataSeq1->AddLine(object);
        item->setText(0, QString::number(i + 1) + '.');
        // An object of another type still gets its numbered line, so line numbers keep matching
        // list positions.
        if (!entry) continue;
        if (Flag(entry, "Podklad")) item->setIcon(0, VXImageList1->GetImage(3));
        const bool attached = Flag(entry, kAttached);
        if (attached) item->setIcon(2, VXImageList1->GetImage(4));
        item->setText(1, VXToQString(entry->GetString("Text")));
        item->setText(2, attached ? QString::number(entry->GetDword(Utf8ToVX(kPages).c_str())) : QString());
        item->setText(3, ElectronicText(entry));
    }
    UpdateSizeIndicator();
}

void TFPrilohy::VXDataSeq1CreateItem(TVXBasic* pattern, TVXBasic*& created) {
    // The protocol's list holds the bank's entry class, the appraisal's the shared one.
    auto* record = new TVXDataClassObject(entryClass_ ? entryClass_ : DC_PODKLAD());
    // With a pattern the new record starts as a copy of it, without one it keeps the defaults of
    // its class.
    if (auto* source = dynamic_cast<TVXDataObject*>(pattern)) record->Assign(source);
    created = record;
}

void TFPrilohy::VXDataSeq1CreateInterface(TVXBasic* data) {
    auto* entry = dynamic_cast<TVXDataObject*>(data);
    if (!entry) return;
    // The dialog gets the entry this way and not as an argument, so the call must precede its
    // construction; BuildSheets then reads the sheets from the dialog's data object.
    SetNextFormData(entry, nullptr);
    auto* dialog = new TFPrilohyItem(window());
    dialog->BuildSheets();
    dialog->ShowModal();
    delete dialog;
    // The line is looked up again by its object, since no item pointer is passed in. By now the
    // dialog has closed and its page and file totals are in the entry.
    for (int i = 0; i < VXDataSeq1->topLevelItemCount(); ++i)
        if (TVXDataSeq::LineObject(VXDataSeq1->topLevelItem(i)) == data)
            VXDataSeq1->UpdateLine(VXDataSeq1->topLevelItem(i));
}

void TFPrilohy::VXDataSeq1UpdateItem(QTreeWidgetItem* item) {
    TVXDataObject* entry = Entry(item);
    if (!entry) return;
    // Column 0 keeps its text, the line number, which does not depend on the entry's contents.
    for (int c = 1; c < item->columnCount(); ++c)
        item->setText(c, QString());
    item->setIcon(0, QIcon());
    item->setIcon(2, QIcon());
    if (Flag(entry, "Podklad")) item->setIcon(0, VXImageList1->GetImage(3));
    // A reference into the record, not a copy: setting pages to 0 below clears the stored count of
    // an entry that is no longer an attachment. The text in column 2 must therefore be set after
    // that step.
    uint32_t& pages = entry->GetDword(Utf8ToVX(kPages).c_str());
    if (Flag(entry, kAttached))
        item->setIcon(2, VXImageList1->GetImage(4));
    else
        pages = 0;
    item->setText(1, VXToQString(entry->GetString("Text")));
    item->setText(2, pages != 0 ? QString::number(pages) : QString());
    item->setText(3, ElectronicText(entry));
    UpdateSizeIndicator();
}

void TFPrilohy::VXDataSeq1DeleteItem() {
    UpdateSizeIndicator();
}

int64_t TFPrilohy::FilesSize(TVXList* list) {
    int64_t sum = 0;
    for (uint32_t i = 0; list && i < list->Count(); ++i) {
        auto* entry = dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)));
        TVXList* sheets = entry ? entry->GetList("Soubory") : nullptr;
        for (uint32_t s = 0; sheets && s < sheets->Count(); ++s) {
            auto* sheet = dynamic_cast<TVXDataObject*>(sheets->GetItem(static_cast<uint16_t>(s)));
            // Tries all eight file items whatever the sheet's kind; a null item or one without
            // contents adds nothing.
            for (int n = 1; sheet && n <= 8; ++n) {
                const TVXFile* file = sheet->GetFile(("Soubor" + std::to_string(n)).c_str());
                if (file && file->GetFile()) sum += file->GetFile()->GetSize();
            }
        }
    }
    return sum;
}

void TFPrilohy::UpdateSizeIndicator() {
    if (!sizeIndicator_) return;
    // Summed in 64 bits and capped: a large total shows a full bar, never a wrapped one.
    const int64_t sum = FilesSize(VXDataSeq1->List);
    ProgressBar1->setRange(0, static_cast<int>(MaxSize));
    // Files of 1,000,000 and 5,000,000 bytes sum to 6,000,000, and the bar is set to MaxSize,
    // 4,194,304. The cap also makes the cast to int lossless.
    ProgressBar1->setValue(static_cast<int>(std::min(sum, MaxSize)));
}

TVXFrame* CreateAttachmentsFrame(TVXForm* owner, QWidget* parent) {
    auto* frame = new TFPrilohy(owner, parent);
    frame->setParent(parent);
    // The page passes no parameter of its own: the appraisal's list with the size indicator.
    frame->InitFrameParams(0u);
    return frame;
}

void InstallAttachmentFrames(void (*remove)(QObject* owner, std::vector<TVXString> files)) {
    // Stands before the check below, so a later call can still replace the hook; null leaves the
    // present one.
    if (remove) TFDocumentFrame::RemoveFilesHook() = remove;
    TMethodologyHooks& hooks = MethodologyHooks();
    // Installing twice in a row would store this finder as its own predecessor, and an unknown
    // name would then recurse without end.
    if (hooks.FindPageCreator == &FindAttachmentsCreator) return;
    PreviousFinder() = hooks.FindPageCreator;
    hooks.FindPageCreator = &FindAttachmentsCreator;
}
