/*
 * Provides the shared pieces of the object list frames. SetUpObjectList prepares a list with its
 * columns, pictures and adding line, and OpenRowObjectWindow takes a row's "Object" and shows it
 * in a window tied to the form around the list. InitAsMainFrame hands the form's parameter to a
 * finished frame; the remaining helpers build scroll pages and headings.
 */
#include "ObjectLists.h"

#include "Object.h"
#include "Objekt4Multi.h"
#include "VXAppStatus.h"
#include "VXDataObject.h"
#include "VXForm.h"
#include "VXFrame.h"
#include "VXLabel.h"
#include "VXListView.h"
#include "VXPageControl.h"
#include "VXScrollBox.h"
#include "VXWindowHooks.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Climbs the owner chain, starting with the component itself, and stops at the first form. Null
// when the chain ends without one or the start is null.
TVXForm* OwningForm(TVXComponent* c) {
    for (; c; c = c->Owner())
        if (TVXForm* form = c->AsForm()) return form;
    return nullptr;
}

// Draws a filled circle with a darker rim and a bold white mark on a transparent 16 by 16 picture.
QPixmap Dot(const QColor& fill, const QString& mark) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(fill.darker(150));
    painter.setBrush(fill);
    painter.drawEllipse(1, 1, 13, 13);
    painter.setPen(Qt::white);
    QFont f = painter.font();
    f.setBold(true);
    f.setPixelSize(11);
    painter.setFont(f);
    painter.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter, mark);
    return p;
}

// The price column reads from the right, as amounts do.
class TRightAligned : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call fills the option from the model, alignment included, so the override has
        // to come after it.
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

} // namespace

// Looks only at the direct owner, not further up the chain. Without a frame, or with an owner that
// is not a form, InitFrameParams is not called.
void InitAsMainFrame(TVXCustomFrame* frame) {
    TVXComponent* owner = frame ? frame->Owner() : nullptr;
    if (owner && owner->Tag == TAG_VX_FORM)
        if (TVXForm* form = owner->AsForm()) frame->InitFrameParams(form->FrameParam);
}

// The position in the vector is the picture's index, so a reordering would change what each status
// shows.
std::vector<QPixmap> ObjectListImages() {
    return {Dot(QColor(200, 30, 30), QStringLiteral("!")), Dot(QColor(230, 170, 0), QStringLiteral("?")),
            Dot(QColor(30, 80, 200), QStringLiteral("+"))};
}

void SetUpObjectList(TVXListView* view, const QString& reference, const QString& nameCaption, int nameWidth,
                     int priceWidth, const QString& addingText) {
    view->Reference = reference;
    // References, count, captions and widths describe the same two columns in the same order; the
    // price is column 1, which the alignment and the delegate rely on.
    view->SetColumnReferences({QStringLiteral("Name"), QStringLiteral("Cena")});
    view->setColumnCount(2);
    view->setHeaderLabels({nameCaption, QStringLiteral("Cena")});
    view->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    view->setColumnWidth(0, nameWidth);
    view->setColumnWidth(1, priceWidth);
    view->setItemDelegateForColumn(1, new TRightAligned(view));
    view->Icon1Reference = QStringLiteral("Status");
    view->SmallImages = ObjectListImages();
    view->EnableAdding = true;
    view->LastLineText = addingText;
    view->LastLineColor = 0xFF0000; // blue
    // Picture 2 is the blue plus; -1 leaves the second icon out.
    view->LastLineIcon1Index = 2;
    view->LastLineIcon2Index = -1;
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
}

TFObjekt4Multi* OpenRowObjectWindow(TVXComponent* frame, TVXListView* view, TVXDataObject* row) {
    auto* object = row ? dynamic_cast<TVXObject*>(row->GetBasic("Object")) : nullptr;
    if (!object) return nullptr;
    TVXForm* opener = OwningForm(frame);
    // The constructor takes no arguments, so the object is handed over by this static call, which
    // must come right before the window is created.
    TFObjekt4Multi::SetCreatingObject(object);
    auto* window = new TFObjekt4Multi();
    // The part's window reaches the appraisal through the window that holds the list.
    if (opener) window->CallerForm = opener->FormWidget();
    window->SetOpenerRow(view, row);
    // Without an application object the window is merely shown; without an opener it is made
    // active but not inserted as a child.
    if (VXLBasedApplication) {
        if (opener) VXLBasedApplication->InsertChildWnd(window, opener);
        VXLBasedApplication->ChangeActiveWnd(window);
    }
    WindowHooks().ShowWindow(window);
    window->InitHeader();
    return window;
}

// The caller adds its sections to the returned layout; box may be null when the scroll box itself
// is not needed.
QVBoxLayout* AddScrollPage(TVXPageControl* pages, TVXComponent* owner, const QString& caption,
                           const QString& boxName, TVXScrollBox** box) {
    auto* scroll = new TVXScrollBox(owner, pages);
    scroll->setObjectName(boxName);
    scroll->setWidgetResizable(true);
    pages->AddPage(scroll, caption);
    auto* layout = new QVBoxLayout(scroll->Content());
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (box) *box = scroll;
    return layout;
}

TVXLabel* MakeBoldLabel(TVXComponent* owner, QWidget* parent, const char* name, const QString& text) {
    auto* label = new TVXLabel(parent, owner);
    label->setObjectName(name);
    label->SetAutoWidth(true);
    // Starts from the label's own font, so only the weight changes.
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->SetText(text);
    label->setMinimumHeight(21);
    return label;
}
