/*
 * Builds and drives the report window of an appraisal: it lists the sections the review offers,
 * shows the frame of one section at a time, and asks about unsaved changes on closing. The base
 * class opens sections, refills the list and handles the close question, while the side bar and
 * tab forms supply the list itself through FillSections and MarkSection. A review reaches a new
 * window through a pending slot, which has to be set before the constructor runs. Sections are
 * held as plain pointers into the review, so the list has to be refilled whenever the review's
 * sections are replaced.
 */
#include "Posudek.h"

#include "Catalogue.h"
#include "MainWindow.h"
#include "MethodologyCallbacks.h"
#include "Options.h"
#include "Review.h"
#include "ReviewVyhlaska.h"
#include "VXAppStatus.h"
#include "VXDataObject.h"
#include "VXFiles.h"
#include "VXFrame.h"
#include "VXMessageBox.h"
#include "VXRichText.h"
#include "VXScrollBox.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

TVXReview*& PendingReview() {
    static TVXReview* pending = nullptr;
    return pending;
}

// A missing, empty or undecodable picture gives an empty icon; the section is still listed, by its
// caption alone.
QIcon IconOf(const TVXReviewInterfaceItem* item) {
    QPixmap pixmap;
    if (item->Icon && !item->Icon->IsEmpty())
        pixmap.loadFromData(reinterpret_cast<const uchar*>(item->Icon->Bytes.data()),
                            static_cast<uint>(item->Icon->Bytes.size()));
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

// Both flags are needed for a section to be listed; a null entry counts as not listed.
bool Listed(const TVXReviewInterfaceItem* item) {
    return item && item->Shown && item->Available;
}

} // namespace

void SetPendingReview(TVXReview* review) {
    PendingReview() = review;
}

TFPosudek::TFPosudek(QWidget* parent, TVXComponent* owner) : TVXChildForm(parent, owner) {
    setObjectName("FPosudek");
    OnCloseQuery = [this](TVXForm* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
    resize(800, 600);
}

void TFPosudek::FinishCreation() {
    Review = PendingReview();
    // Emptied at once, so that a window made later without a pending review does not pick up this
    // one.
    PendingReview() = nullptr;
    // Points into the review, so the review has to outlive the frames that edit this data.
    if (Review) DataObject = &Review->ReviewData;
    Loaded();
}

TFPosudek::~TFPosudek() {
    // Deleted here, while ScrollBox and the rest of the window still exist, instead of later with
    // the window's other child widgets.
    delete CurrentFrame;
    CurrentFrame = nullptr;
}

VyhlaskaCode TFPosudek::ReviewVyhlaska() const {
    return Review ? GetReviewVyhlaska(Review) : VYHLASKA_NONE;
}

void TFPosudek::ActivateSection(TVXReviewInterfaceItem* item, bool bySender) {
    if (!item) return;
    // Has to come before the old frame is deleted: text still being typed in it would be lost with
    // its editor.
    CommitActiveEditor(this);
    // The main window may still point to an editor in the frame about to go, so it is detached
    // first. The side bar passes false when it opens its first section by itself; clicks and the
    // tab form pass true.
    if (TFMainWindow* main = TFMainWindow::Instance(); bySender && main)
        main->DetachEditor(main->CurrentEditor);
    delete CurrentFrame;
    CurrentFrame = nullptr;
    // Set before the checks below, so a section that ends up without a frame still counts as the
    // one last opened.
    CurrentItem = item;
    CurrentItemId = item->Id;
    ShowTitle(item->Caption);
    TVXDataObject* data = DataObject;
    // An empty path means the section works on the whole appraisal. Otherwise the path is looked
    // up, and an exception is treated like a path that finds nothing.
    if (data && !item->DataPath.IsEmpty()) {
        TVXDataObject* record = nullptr;
        try {
            record = data->GetDataObject(item->DataPath.c_str(), 65535);
        } catch (...) {
            record = nullptr;
        }
        // A path that names no record gets no frame rather than a frame without data.
        data = record && !record->IsDataEmptyObject() ? record : nullptr;
    }
    if (!item->Creator || !data) return;
    // Has to precede the Creator call, which receives just the owner and the parent widget and so
    // cannot be given the record directly.
    SetFrameData(this, data, nullptr);
    TVXFrame* frame = item->Creator(this, ScrollBox->Content());
    if (!frame) return;
    CurrentFrame = frame;
    frame->move(0, 0);
    // A frame that implements ISectionFrameParams gets both parameters as they are. Any other
    // frame gets the second one alone, as a byte, and a negative value such as -1 means there is
    // none to pass.
    if (auto* both = dynamic_cast<ISectionFrameParams*>(frame))
        both->InitFrameParams(item->FrameParam1, item->FrameParam2);
    else if (item->FrameParam2 >= 0)
        frame->InitFrameParams(static_cast<uint8_t>(item->FrameParam2));
    frame->show();
    ScrollBox->FitContent();
    if (frame->focusPolicy() != Qt::NoFocus) frame->setFocus();
}

void TFPosudek::RefillSections() {
    FillSections(false);
    // A new methodology brings new sections: the one last opened may be gone with the old ones,
    // and a new section may even sit at its address, so the id decides.
    const bool held = Review && std::find(Review->InterfaceItems.begin(), Review->InterfaceItems.end(),
                                          CurrentItem) != Review->InterfaceItems.end();
    // The order of the tests matters: CurrentItem may point to a deleted section, and it is read
    // only after its address was found in the present list. Success means the section is still the
    // same one, so its frame stays untouched.
    if (held && CurrentItem->Id == CurrentItemId && Listed(CurrentItem) && MarkSection(CurrentItem)) return;
    // The open frame edits the same record under the new methodology's section of its id.
    if (Review && CurrentFrame)
        for (TVXReviewInterfaceItem* item : Review->InterfaceItems)
            if (item->Id == CurrentItemId && Listed(item) && MarkSection(item)) {
                // Only the pointer moves to the new section; the frame, its record and any text in
                // it remain. If section 7 was open and the new list has a section 7 at another
                // address, that one is marked.
                CurrentItem = item;
                return;
            }
    // The open section has no listed successor, so the list is built again and the first section
    // replaces the frame.
    FillSections(true);
}

void TFPosudek::FormCloseQuery(TVXForm*, bool& canClose) {
    canClose = true;
    // Text typed and not yet left counts as a change before the rules judge the appraisal.
    CommitActiveEditor(this);
    // Tested after the commit above, because storing the typed text may be what turns a saved
    // appraisal into a changed one.
    if (!Review || Review->Saved) return;
    TFMainWindow* main = TFMainWindow::Instance();
    const TVXString caption = VXFromQString(windowTitle());
    if (Review->ReadOnly) {
        // Closing would drop the changes silently: offer another name instead.
        TVXString text = "Odhad "_vx;
        text += Review->FileName.IsEmpty() ? caption : GetName(Review->FileName);
        text += "\r\nje otevřen jen pro čtení a byl změněn, chcete jej uložit jako jiný soubor.\r\n"_vx;
        const int answer = VXMessageBox(text, "Uložit jako"_vx, MB_YESNOCANCEL | MB_ICONQUESTION);
        // No gives up the changes: canClose is still true from the start.
        if (answer == IDNO) return;
        if (answer == IDYES) {
            CommitActiveEditor(this);
            try {
                if (main && main->SaveReviewAs(Review)) return;
            } catch (const std::exception&) {
            }
        }
        // Reached on Cancel, on a save that returned false or threw, and when there is no main
        // window to save through.
        canClose = false;
        return;
    }
    TVXDataObject* program = GetOptions(OPT_PROGRAM);
    const bool autoSave = program && program->GetBool("Auto save");
    // Preset to Yes, so that a named appraisal under "Auto save" skips both questions and goes
    // straight to saving. An unnamed one gets the stronger warning, and without "Auto save" the
    // plain question is asked.
    int answer = IDYES;
    if (autoSave && Review->FileName.IsEmpty()) {
        answer = VXMessageBox(
            caption + " není uložen, protože doposud nebyl pojmenován!\r\n\r\nChcete jej uložit nyní?"
                      "\r\n\r\nPOZOR, pokud stisknete tlačítko Ne budou všechna data tohoto odhadu "
                      "nenávratně ztracena!\r\n"_vx,
            "Varování"_vx, MB_YESNOCANCEL | MB_ICONWARNING);
    } else if (!autoSave) {
        TVXString text = "Odhad "_vx;
        text += Review->FileName.IsEmpty() ? caption : GetName(Review->FileName);
        text += "\r\nnení uložen, chcete jej uložit.\r\n"_vx;
        answer = VXMessageBox(text, "Upozornění"_vx, MB_YESNOCANCEL | MB_ICONQUESTION);
    }
    if (answer == IDNO) return;
    if (answer == IDYES) {
        CommitActiveEditor(this);
        // A cancelled save dialog or a failed write keeps the window, as Cancel.
        try {
            if (main && main->SaveReview(Review)) return;
        } catch (const std::exception&) {
        }
    }
    canClose = false;
}

TFPosudekBar::TFPosudekBar(QWidget* parent, TVXComponent* owner) : TFPosudek(parent, owner) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5); // the side bar keeps its width: a fixed gap stands for the splitter

    dxSideBar1 = new QListWidget(this);
    dxSideBar1->setObjectName("dxSideBar1");
    dxSideBar1->setViewMode(QListView::IconMode);
    dxSideBar1->setFlow(QListView::TopToBottom);
    dxSideBar1->setWrapping(false);
    // Icon mode would by itself flow from left to right, wrap, and let the user drag entries
    // about; this and the two settings above make it a fixed single column.
    dxSideBar1->setMovement(QListView::Static);
    dxSideBar1->setIconSize(QSize(32, 32));
    dxSideBar1->setWordWrap(true);
    // One cell of 160 fits the fixed width of 173 once and leaves 13 pixels over; the entries
    // themselves ask for 150 by 60, inside the 160 by 64 cell.
    dxSideBar1->setGridSize(QSize(160, 64));
    dxSideBar1->setFixedWidth(173);
    dxSideBar1->setStyleSheet("QListWidget { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                              "stop:0 navy, stop:1 blue); color: white; }");
    // Bound to the click and not to the change of the current entry, so that FillSections and
    // MarkSection can move the mark without opening a section.
    QObject::connect(dxSideBar1, &QListWidget::itemClicked, this,
                     [this](QListWidgetItem* item) { dxSideBar1ItemClick(item); });

    layout->addWidget(dxSideBar1);
    auto* panel = new QWidget(this);
    layout->addWidget(panel, 1);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* strip = new QFrame(panel);
    strip->setFrameShape(QFrame::Panel);
    strip->setLineWidth(1);
    strip->setFixedHeight(33);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(8, 0, 8, 0);
    TitleLabel = new QLabel(strip);
    TitleLabel->setObjectName("TitleLabel");
    QFont bold = TitleLabel->font();
    bold.setBold(true);
    TitleLabel->setFont(bold);
    stripLayout->addWidget(TitleLabel);
    column->addWidget(strip);
    ScrollBox = new TVXScrollBox(this, panel);
    ScrollBox->setObjectName("ScrollBox");
    column->addWidget(ScrollBox, 1);
    // Last, because the list, title and scroll box have to exist before the window is reported as
    // loaded.
    FinishCreation();
}

// Section captions may hold line breaks, while the strip is one line high: each CR and LF becomes
// a space, so "A\r\nB" shows with two spaces between the letters.
void TFPosudekBar::ShowTitle(const TVXString& caption) {
    QString text = VXToQString(caption);
    text.replace('\r', ' ').replace('\n', ' ');
    TitleLabel->setText(text);
}

void TFPosudekBar::FillSections(bool activateFirst) {
    // Items and their icons go together, so a rebuild never piles the icons up.
    dxSideBar1->clear();
    if (!Review) return;
    for (TVXReviewInterfaceItem* item : Review->InterfaceItems) {
        if (!Listed(item)) continue;
        // Given the list as parent, the entry appends itself and belongs to the list, which
        // deletes it at the next clear().
        auto* entry = new QListWidgetItem(IconOf(item), VXToQString(item->Caption), dxSideBar1);
        // The entry carries the section's address, which MarkSection compares and a click opens;
        // it is good until the review replaces its sections.
        entry->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(item)));
        entry->setTextAlignment(Qt::AlignHCenter);
        entry->setSizeHint(QSize(150, 60));
        if (activateFirst) {
            dxSideBar1->setCurrentItem(entry);
            ActivateSection(item, false);
            // Turned off after the first listed section, so the remaining entries are just added.
            activateFirst = false;
        }
    }
}

// Compares addresses alone and never reads through the pointer given.
bool TFPosudekBar::MarkSection(const TVXReviewInterfaceItem* item) {
    for (int i = 0; i < dxSideBar1->count(); ++i)
        if (dxSideBar1->item(i)->data(Qt::UserRole).value<void*>() == item) {
            dxSideBar1->setCurrentRow(i);
            return true;
        }
    return false;
}

void TFPosudekBar::dxSideBar1ItemClick(QListWidgetItem* entry) {
    if (!entry) return;
    ActivateSection(static_cast<TVXReviewInterfaceItem*>(entry->data(Qt::UserRole).value<void*>()), true);
}

TFPosudekTab::TFPosudekTab(QWidget* parent, TVXComponent* owner) : TFPosudek(parent, owner) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    TabControl1 = new QTabBar(this);
    TabControl1->setObjectName("TabControl1");
    TabControl1->setExpanding(false);
    TabControl1->setStyleSheet("QTabBar::tab { height: 18px; }");
    layout->addWidget(TabControl1);
    ScrollBox = new TVXScrollBox(this, this);
    ScrollBox->setObjectName("ScrollBox");
    layout->addWidget(ScrollBox, 1);
    // QTabBar sends this signal for changes made by code as well as by the user, so FillSections
    // and MarkSection raise filling_ around their own changes.
    QObject::connect(TabControl1, &QTabBar::currentChanged, this,
                     [this](int index) { TabControl1Change(index); });
    FinishCreation();
}

void TFPosudekTab::FillSections(bool activateFirst) {
    filling_ = true;
    // Emptied together with the tabs: position n here must be tab n, since a tab index is the only
    // thing the change signal delivers.
    ShownItems.clear();
    while (TabControl1->count() > 0)
        TabControl1->removeTab(TabControl1->count() - 1);
    if (Review) {
        for (TVXReviewInterfaceItem* item : Review->InterfaceItems) {
            if (!Listed(item)) continue;
            ShownItems.push_back(item);
            TabControl1->addTab(VXToQString(item->Caption));
        }
    }
    filling_ = false;
    if (activateFirst && !ShownItems.empty()) {
        TabControl1->setCurrentIndex(0);
        // Opened explicitly: the first tab added became current while filling_ was on, so setting
        // index 0 again sends no signal.
        ActivateSection(ShownItems.front(), true);
    }
}

bool TFPosudekTab::MarkSection(const TVXReviewInterfaceItem* item) {
    const auto at = std::find(ShownItems.begin(), ShownItems.end(), item);
    if (at == ShownItems.end()) return false;
    filling_ = true;
    // The position in ShownItems is the tab index: the third section listed is tab 2.
    TabControl1->setCurrentIndex(static_cast<int>(at - ShownItems.begin()));
    filling_ = false;
    return true;
}

// The index is -1 once the bar has no tabs, and the range test keeps it from reaching ShownItems.
void TFPosudekTab::TabControl1Change(int index) {
    // Tab changes while the list is rebuilt are not the valuer's.
    if (filling_ || index < 0 || index >= static_cast<int>(ShownItems.size())) return;
    ActivateSection(ShownItems[static_cast<size_t>(index)], true);
}

void InstallReportWindows() {
    TMethodologyHooks& hooks = MethodologyHooks();
    hooks.CreateReportWindow = [](TVXReview* review, bool tabs) -> TVXForm* {
        // Before the constructors below, which take the review over and empty the slot.
        SetPendingReview(review);
        TFPosudek* window =
            tabs ? static_cast<TFPosudek*>(new TFPosudekTab()) : static_cast<TFPosudek*>(new TFPosudekBar());
        // Without a main window the report window is still made and returned, but not added
        // anywhere.
        if (TFMainWindow* main = TFMainWindow::Instance()) main->AddDocumentWindow(window, true);
        return window;
    };
    // Opens the first section afresh, whereas RefillPages below keeps the open one where it can.
    // Both ignore a window that is not a report window.
    hooks.RebuildPages = [](TVXForm* window) {
        if (auto* posudek = dynamic_cast<TFPosudek*>(window)) posudek->FillSections(true);
    };
    hooks.RefillPages = [](TVXForm* window) {
        if (auto* posudek = dynamic_cast<TFPosudek*>(window)) posudek->RefillSections();
    };
    hooks.ActiveReportReview = []() -> TVXReview* {
        TFMainWindow* main = TFMainWindow::Instance();
        return main && main->TamApplication ? dynamic_cast<TVXReview*>(main->TamApplication->ActiveDocument)
                                            : nullptr;
    };
    if (!hooks.FindPageCreator) {
        // The section frames register here as they come; until then a section shows no frame.
        hooks.FindPageCreator = [](const char*, const char*) -> TVXReviewInterfaceItem::PageCreator {
            return nullptr;
        };
    }
}
