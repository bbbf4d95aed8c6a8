/*
 * Builds stacked panels of valuation lists and serves the callbacks through which each list asks
 * for columns, lines, prices and new objects. AddList must come first, as it wires the callbacks;
 * AttachList then binds a list to a bundle, a section and the appraisal, which the handlers read
 * back from the list itself. Bundles mix objects of several grids, so the handlers filter by grid
 * key. Prices go through the virtual PriceCell, which checks the method before computing it, and
 * edits end by marking the appraisal as changed.
 */
#include "OceneniList.h"

#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "Method.h"
#include "Object.h"
#include "Objekt.h"
#include "ObjektSideBar.h"
#include "Review.h"
#include "VXButton.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXDataSeq.h"
#include "VXForm.h"
#include "VXImageList.h"
#include "VXList.h"
#include "VXScrollBox.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

// Column 0 holds the number and the line's icon. The name is in column 1, and the method prices
// start at column 2, or at 3 when the part column is shown.
constexpr int kNameColumn = 1;

TVXObject* AsObject(TVXBasic* basic) {
    return dynamic_cast<TVXObject*>(basic);
}

// The grid of the section registered under the object's "Section id"; null when none is.
const char* ObjectGridKey(TVXObject* object) {
    const TVXString id(object->Data.GetString("Section id"));
    TVXMSection* section = TVXRegReviewHierarchy::FindSection(id.c_str());
    return section ? section->GridKey : nullptr;
}

// An object whose "Section id" is not registered has no grid key and so appears in no list.
bool ListsObject(const TVXDataSeq* list, TVXObject* object) {
    const char* key = ObjectGridKey(object);
    return key && list->SectionId == QString::fromLatin1(key);
}

// Data2 is untyped, so it must hold a TVXReview or null; callers test for null because a list may
// not be attached yet.
TVXReview* ListReview(const TVXDataSeq* list) {
    return static_cast<TVXReview*>(list->Data2);
}

// Columns, fill and line update all ask this same question. If one of them answered differently,
// every price would land one column off.
bool ShowsParts(const TVXDataSeq* list) {
    TVXReview* review = ListReview(list);
    return review && review->IsPartKindSet();
}

} // namespace

// The 'g' format drops trailing zeros, so 1500.0 prints as "1500 Kč" and 2500000.0 as "2500000
// Kč". The group separator is switched off on a copy of the default locale, which leaves the
// application's own locale as it was.
QString MarketPriceText(double price) {
    if (std::isnan(price)) return QString::fromUtf8("N/A Kč");
    QLocale locale = QLocale();
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(price, 'g', 15) + QString::fromUtf8(" Kč");
}

// A null method, a method without a variant and a variant without a compute function all yield
// NotGiven, so callers need no checks of their own.
double ListMethodPrice(TVXMethod* method) {
    TVXMVariant* variant = method ? method->Variant : nullptr;
    if (!variant || !variant->Compute) return CalcInfo::NotGiven;
    CalcInfo scratch;
    TVXDataClassObject result(variant->ResultClass);
    return variant->Compute(method, &scratch, &result);
}

TFOceneniListFrame::TFOceneniListFrame(TVXComponent* owner, QWidget* parent, int imageCount)
    : TVXFrame(owner, parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The layout holds the frame at its size hint, so the frame grows and shrinks with its lists,
    // and resizeEvent passes the change on to the scroll box.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    VXScrollBox1 = new QWidget(this);
    VXScrollBox1->setObjectName("VXScrollBox1");
    auto* stack = new QVBoxLayout(VXScrollBox1);
    stack->setContentsMargins(12, 24, 12, 24);
    stack->setSpacing(8);
    outer->addWidget(VXScrollBox1);

    ImageList1 = new TVXImageList(16, 16, this, this);
    ImageList1->setObjectName("ImageList1");
    ImageList1->hide();
    const QPixmap strip = ObjektSideBarPicture("OceneniImageList.png");
    // Picture i is the 16-pixel square starting at x = 16 * i, so picture 3 starts at 48. If the
    // strip cannot be loaded, empty pictures are added instead, which keeps the indices valid.
    for (int i = 0; i < imageCount; ++i)
        ImageList1->Add(strip.isNull() ? QPixmap() : strip.copy(i * 16, 0, 16, 16));
}

TFOceneniListFrame::~TFOceneniListFrame() {
    // The lines point into the appraisal's bundles: the lists go before anything else of the frame.
    for (TVXDataSeq* list : lists_)
        list->removeEventFilter(this);
}

// Without a button name the caption stands alone in the column and ButtonOf later returns null for
// this list. The panel record and the list are appended together, so the order of the calls is the
// order on the page.
TVXDataSeq* TFOceneniListFrame::AddList(const char* panelName, const char* listName, const char* label,
                                        const char* sectionId, const char* lastLineText,
                                        const char* buttonName, const char* buttonText) {
    auto* panel = new TVXPanel(VXScrollBox1, this);
    panel->setObjectName(panelName);
    panel->SetBevelOuter(bvRaised);
    panel->SetBevelWidth(2);
    panel->SetBorderWidth(3);
    panel->SetBorderStyle(bsSingle);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(7, 7, 7, 7);
    column->setSpacing(4);

    auto* caption = new QLabel(panel);
    caption->setObjectName(QString::fromLatin1(listName) + QStringLiteral("Label"));
    QFont bold = QApplication::font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->setText(QString::fromUtf8(label));
    TVXButton* button = nullptr;
    if (buttonName) {
        auto* row = new QHBoxLayout;
        row->addWidget(caption);
        row->addStretch(1);
        button = new TVXButton(panel, this);
        button->setObjectName(buttonName);
        button->setText(QString::fromUtf8(buttonText));
        row->addWidget(button);
        column->addLayout(row);
    } else {
        column->addWidget(caption);
    }

    auto* list = new TVXDataSeq(panel, this);
    list->setObjectName(listName);
    list->SectionId = QString::fromLatin1(sectionId);
    list->LastLineText = QString::fromUtf8(lastLineText);
    list->SmallImages = {ImageList1->GetImage(0), ImageList1->GetImage(1)};
    // The list never scrolls by itself: FitListWidth makes it wide enough for its columns, and
    // scrolling is left to the box around the frame.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The callbacks capture this frame, so they may run only while it exists.
    list->OnAttachData = [this](TVXDataSeq* s) { VXDataSeqAttachData(s); };
    list->OnSetColumns = [this](TVXDataSeq* s, void* section) { VXDataSeqSetColumns(s, section); };
    list->OnFillItems = [this](TVXDataSeq* s, TVXList* bundle, void* section) {
        VXDataSeqFillItems(s, bundle, section);
    };
    list->OnUpdateItem = [this](TVXDataSeq* s, QTreeWidgetItem* line, void* section) {
        VXDataSeqUpdateItem(s, line, section);
    };
    list->OnCreateItem = [this](TVXDataSeq* s, TVXList* bundle, TVXBasic* source, TVXBasic*& created) {
        VXDataSeqCreateItem(s, bundle, source, created);
    };
    list->OnCreateInterface = [this](TVXDataSeq* s, TVXBasic* object) {
        VXDataSeqCreateInterface(s, object);
    };
    list->OnColumnStatusChanged = [this](TVXDataSeq* s, bool checked, intptr_t descriptor) {
        VXDataSeqColumnStatusChanged(s, checked, descriptor);
    };
    // Deleting is the list's own; the appraisal only learns that it changed.
    list->OnDeleteItem = [this](TVXDataSeq* s, QTreeWidgetItem*) { MarkChanged(s); };
    // The filter lets ListKeyDown see a key before the list handles it.
    list->installEventFilter(this);
    column->addWidget(list);

    VXScrollBox1->layout()->addWidget(panel);
    panels_.push_back({panel, caption, button, list});
    lists_.push_back(list);
    return list;
}

TVXPanel* TFOceneniListFrame::PanelOf(const TVXDataSeq* list) const {
    for (const TListPanel& p : panels_)
        if (p.List == list) return p.Panel;
    return nullptr;
}

TVXButton* TFOceneniListFrame::ButtonOf(const TVXDataSeq* list) const {
    for (const TListPanel& p : panels_)
        if (p.List == list) return p.Button;
    return nullptr;
}

TVXReview* TFOceneniListFrame::FrameReview() const {
    return GetControlReview(this);
}

// A null review or methodology counts as a missing section. The Latin-1 temporary lives until
// FindSection returns, so that call may use the pointer but must not keep it.
bool TFOceneniListFrame::AttachList(TVXDataSeq* list, TVXReview* review, const char* bundle) {
    TVXMSection* section = review && review->Methodology
                               ? review->Methodology->FindSection(list->SectionId.toLatin1().constData())
                               : nullptr;
    if (!section) return false;
    list->AttachedData(review->GetObjects(bundle), section, review);
    return true;
}

void TFOceneniListFrame::VXDataSeqAttachData(TVXDataSeq*) {}

// Each method column carries its descriptor's address as a tag. The fill reads it back from the
// heading and the status handler receives it as an integer, so descriptors must outlive the
// columns. Method columns follow the order of MethodDescs, on which the line update relies.
void TFOceneniListFrame::VXDataSeqSetColumns(TVXDataSeq* sender, void* section) {
    auto* s = static_cast<TVXMSection*>(section);
    sender->AddColumn(QString::fromUtf8("Číslo"), 40, false);
    sender->AddColumn(QString::fromUtf8("Název"), 300, false);
    if (ShowsParts(sender)) sender->AddColumn(QString::fromUtf8("Část"), 150, false);
    for (TVXMethodDesc* desc : s->MethodDescs)
        sender->AddColumn(VXToQString(TVXString(desc->Title ? desc->Title : "")), QString(),
                          desc->AlwaysUsed != 0, reinterpret_cast<intptr_t>(desc));
    FitListWidth(sender);
}

// Sums the column widths and adds both frame edges and 2 pixels. With a frame width of 1 and
// columns of 40 and 300, the minimum is 344.
void TFOceneniListFrame::FitListWidth(TVXDataSeq* list) {
    int width = 2 * list->frameWidth() + 2;
    for (int c = 0; c < list->columnCount(); ++c)
        width += list->columnWidth(c);
    list->setMinimumWidth(width);
}

// Adds a line for each object of this grid and writes its cells from left to right. The column
// counter also advances for a method that is null or not to be shown, which gets a blank, so later
// prices keep their places.
void TFOceneniListFrame::VXDataSeqFillItems(TVXDataSeq* sender, TVXList* bundle, void*) {
    TVXReview* review = ListReview(sender);
    const bool parts = ShowsParts(sender);
    for (uint32_t i = 0; i < bundle->Count(); ++i) {
        TVXObject* object = AsObject(bundle->GetItem(static_cast<uint16_t>(i)));
        if (!object || !ListsObject(sender, object)) continue;
        QTreeWidgetItem* line = sender->AddLine(object);
        // The image is cleared before the prices are written, because PriceCell may set it.
        SetLineImage(line, -1);
        int column = kNameColumn;
        line->setText(column++, VXToQString(TVXString(object->Data.GetString("Name"))));
        if (parts)
            line->setText(column++, VXToQString(review->GetPartName(object->Data.GetDword("Part index"))));
        for (uint32_t m = 0; m < object->MethodCount(); ++m) {
            TVXMethod* method = object->GetMethod(m);
            const bool shown = method && PriceShownOnFill(method);
            line->setText(column++, shown ? PriceCell(method, line, false) : QStringLiteral(" "));
        }
    }
    // A method's heading switch shows whether it counts for the listed objects, as the valuer left
    // it; else a reopened appraisal showed it off although its prices count.
    for (int c = kNameColumn + 1; c < sender->columnCount(); ++c) {
        const auto* desc = reinterpret_cast<const TVXMethodDesc*>(
            sender->headerItem()->data(c, VXColumnTagRole).value<qintptr>());
        // One used method among the listed objects is enough to show the heading as on, and the
        // search stops there. With Used values 0, 1, 0 the third object is not examined. An empty
        // list shows its headings off.
        bool used = false;
        for (int i = 0; i < sender->topLevelItemCount() && !used; ++i)
            if (TVXObject* object = AsObject(TVXDataSeq::LineObject(sender->topLevelItem(i))))
                for (uint32_t m = 0; m < object->MethodCount() && !used; ++m)
                    if (TVXMethod* method = object->GetMethod(m); method && method->MethodDesc == desc)
                        used = method->Used != 0;
        sender->ShowColumnStatus(c, used);
    }
}

// Rewrites one line after its object changed. Unlike the fill, it computes a price for every
// matching method, whether used or not.
void TFOceneniListFrame::VXDataSeqUpdateItem(TVXDataSeq* sender, QTreeWidgetItem* line, void* section) {
    TVXObject* object = AsObject(TVXDataSeq::LineObject(line));
    if (!object) return;
    SetLineImage(line, -1);
    // Clearing all texts first means that a cell not written again below, as when the section is
    // null, stays empty rather than stale.
    for (int c = kNameColumn; c < line->columnCount(); ++c)
        line->setText(c, QString());
    int column = kNameColumn;
    line->setText(column++, VXToQString(TVXString(object->Data.GetString("Name"))));
    if (ShowsParts(sender))
        line->setText(column++,
                      VXToQString(ListReview(sender)->GetPartName(object->Data.GetDword("Part index"))));
    auto* s = static_cast<TVXMSection*>(section);
    if (!s) return;
    // p walks the object's methods beside the descriptors and moves on only at a match, so the
    // methods must be in descriptor order. If the object has methods for the first and third of
    // three descriptors, the second column gets "N/A Kč", p stays at 1, and that method then
    // matches the third.
    uint32_t p = 0;
    for (TVXMethodDesc* desc : s->MethodDescs) {
        TVXMethod* method = object->GetMethod(p);
        if (method && method->MethodDesc == desc) {
            line->setText(column++, PriceCell(method, line, true));
            ++p;
        } else {
            line->setText(column++, QString::fromUtf8("N/A Kč"));
        }
    }
}

// Makes a blank object or a copy of the source. A null created tells the list that nothing was
// made; otherwise ownership passes to the caller through it. The unique_ptr frees the object if a
// step before the release throws.
void TFOceneniListFrame::VXDataSeqCreateItem(TVXDataSeq* sender, TVXList*, TVXBasic* source,
                                             TVXBasic*& created) {
    created = nullptr;
    TVXReview* review = FrameReview();
    TVXMSection* section = review && review->Methodology
                               ? review->Methodology->FindSection(sender->SectionId.toLatin1().constData())
                               : nullptr;
    // Without its section the list makes no object.
    if (!section) return;
    auto* src = AsObject(source);
    auto object = src ? std::make_unique<TVXObject>(*src) : std::make_unique<TVXObject>();
    // A copy must not keep the source's host method, and it needs its review and section in place
    // before the data is assigned.
    object->HostMethod = nullptr;
    object->Review = review;
    object->SetSection(section);
    object->Assign(src);
    // Comes last so that what a frame sets here, such as a fresh number, overrides the source's
    // data.
    PrepareNewObject(object.get(), review, src);
    created = object.release();
    MarkChanged(sender);
}

void TFOceneniListFrame::PrepareNewObject(TVXObject*, TVXReview*, TVXObject*) {}

void TFOceneniListFrame::VXDataSeqCreateInterface(TVXDataSeq* sender, TVXBasic* data) {
    TVXObject* object = AsObject(data);
    if (!object) return;
    // A second window on one object would bind to records that the other may replace.
    if (ActivateObjektWindow(object)) return;
    TVXForm* form = nullptr;
    // Climbs the owner chain to the nearest form; if there is none, the window is opened with a
    // null form.
    for (TVXComponent* c = Owner(); c && !form; c = c->Owner())
        form = c->AsForm();
    OpenObjektWindow(object, form, sender->LineHandle(sender->currentItem()), FutureWindow());
}

// Switching a heading applies to every object in the list, not just the selected one. The statuses
// are set before the lines are refreshed, so the refresh sees the new state.
void TFOceneniListFrame::VXDataSeqColumnStatusChanged(TVXDataSeq* sender, bool checked, intptr_t descriptor) {
    auto* desc = reinterpret_cast<TVXMethodDesc*>(descriptor);
    for (int i = 0; i < sender->topLevelItemCount(); ++i)
        if (TVXObject* object = AsObject(TVXDataSeq::LineObject(sender->topLevelItem(i))))
            object->SetMethodStatus(desc, checked ? 1 : 0);
    sender->UpdateAllLines();
    MarkChanged(sender);
}

// A method that its descriptor marks as always used shows its price even when its own Used flag is
// zero.
bool TFOceneniListFrame::PriceShownOnFill(const TVXMethod* method) const {
    return method->Used || (method->MethodDesc && method->MethodDesc->AlwaysUsed);
}

// On an error the compute function is not run and a zero price is written. Warnings change nothing
// here, and the line and refresh arguments matter only to overrides.
QString TFOceneniListFrame::PriceCell(TVXMethod* method, QTreeWidgetItem*, bool) {
    TVXConsistList findings;
    method->IsConsistent(findings);
    if (findings.IsError()) return QString::fromUtf8("0,00 Kč");
    return MarketPriceText(ListMethodPrice(method));
}

// Both bundles must exist, otherwise nothing is touched. Only objects of this list's grid are
// removed or copied; other grids' future objects stay.
void TFOceneniListFrame::TakeOverPresentState(TVXDataSeq* list, bool replace) {
    TVXReview* review = FrameReview();
    TVXList* present = review ? review->GetObjects("Objects") : nullptr;
    TVXList* future = review ? review->GetObjects("ObjectsF") : nullptr;
    if (!present || !future) return;
    if (replace) {
        // Goes backwards because a removal shifts the later items down: after index 2 is removed,
        // the old item 3 sits at 2 and has already been visited. Testing before the decrement ends
        // the unsigned loop at zero without wrapping.
        for (uint32_t i = future->Count(); i-- > 0;) {
            TVXObject* object = AsObject(future->GetItem(static_cast<uint16_t>(i)));
            if (object && ListsObject(list, object)) future->Remove(object);
        }
    }
    std::vector<TVXObject*> copies;
    for (uint32_t i = 0; i < present->Count(); ++i) {
        TVXObject* object = AsObject(present->GetItem(static_cast<uint16_t>(i)));
        if (object && ListsObject(list, object)) copies.push_back(new TVXObject(*object));
    }
    for (TVXObject* copy : copies)
        future->Insert(copy);
    // The list is attached again so that its lines refer to the new copies rather than to the
    // objects just removed.
    AttachList(list, review, "ObjectsF");
    MarkChanged(list);
}

bool TFOceneniListFrame::ListKeyDown(TVXDataSeq*, int, Qt::KeyboardModifiers) {
    return false;
}

// A null line and a line whose image was never set both give -1.
int TFOceneniListFrame::LineImage(const QTreeWidgetItem* line) {
    const QVariant v = line ? line->data(0, kOceneniLineImageRole) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

// Keeps the index next to the icon, so LineImage answers correctly even when the picture itself is
// empty. A negative index clears the icon.
void TFOceneniListFrame::SetLineImage(QTreeWidgetItem* line, int image) {
    line->setData(0, kOceneniLineImageRole, image);
    const QPixmap picture = image >= 0 ? ImageList1->GetImage(image) : QPixmap();
    line->setIcon(0, picture.isNull() ? QIcon() : QIcon(picture));
}

// Does nothing for a list that has no appraisal attached.
void TFOceneniListFrame::MarkChanged(TVXDataSeq* list) {
    if (TVXReview* review = ListReview(list)) review->MarkChanged();
}

// Only the nearest enclosing scroll box is refitted; the search stops there.
void TFOceneniListFrame::resizeEvent(QResizeEvent* event) {
    TVXFrame::resizeEvent(event);
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* box = dynamic_cast<TVXScrollBox*>(w)) {
            box->FitContent();
            break;
        }
}

// Returning true swallows the key, so the list does not see it. Everything else goes on to the
// base class.
bool TFOceneniListFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        if (auto* list = dynamic_cast<TVXDataSeq*>(watched)) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (ListKeyDown(list, key->key(), key->modifiers())) return true;
        }
    return TVXFrame::eventFilter(watched, event);
}
