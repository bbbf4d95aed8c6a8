/*
 * Turns a list of row descriptions, ended by UPR_END, into labels and edits stacked from the top
 * down. Fill empties the panel and walks the list with a running y; BuildAdjustment and BuildCheck
 * lay out their rows and return the height to add. Edits are reached through component ownership,
 * while the plain QLabels are tracked in labels_, so Clear has to empty both. Exclusive check
 * boxes are also kept in group_, which their change handler walks to uncheck the others.
 */
#include "VXDynamicPanel.h"

#include "VXCheckBox.h"
#include "VXDoubleEdit.h"
#include "VXGroupBox.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXMultiLineEdit.h"
#include "VXString.h"
#include "VXUpravyItem.h"

#include <QLabel>

#include <algorithm>

namespace {

// A null pointer gives an empty string, so the rows can pass on a missing title, units or
// reference unchecked.
QString Text(const char* s) {
    return s ? VXToQString(TVXString(s)) : QString();
}

// A label that takes the size of its text, as the form's labels do: a wrapping one keeps its
// width and takes the height of its lines; an empty one is one line high.
void FitLabel(QLabel* label) {
    const QFontMetrics fm(label->font());
    if (label->wordWrap()) {
        // The width must be final before this runs: a caption 490 wide whose text breaks into
        // three lines becomes three lines high and stays 490 wide.
        const int h = label->text().isEmpty() ? fm.height() : label->heightForWidth(label->width());
        label->resize(label->width(), std::max(h, fm.height()));
        return;
    }
    // Measured as one space, an empty label still gets a width.
    const QString text = label->text().isEmpty() ? QStringLiteral(" ") : label->text();
    label->resize(std::max(fm.horizontalAdvance(text), label->sizeHint().width()), fm.height());
}

void SetLabelFont(QLabel* label, const QFont& font) {
    label->setFont(font);
    FitLabel(label);
}

void SetLabelText(QLabel* label, const QString& caption) {
    label->setText(caption);
    FitLabel(label);
}

} // namespace

TVXDynamicPanel::TVXDynamicPanel(QWidget* parent, TVXComponent* owner) : TVXPanel(parent, owner) {
    CreateWindowHandle();
}

TVXDynamicPanel::~TVXDynamicPanel() {
    // The controls go while group_ and labels_ still exist; left to the QWidget destructor, they
    // would be destroyed after these members.
    group_.clear();
    Clear();
}

void TVXDynamicPanel::CreateWindowHandle() {
    Tag = TAG_VX_PANEL;
    NavMarks = NAV_CONTAINER;
    Tag = TAG_VX_DYNAMICPANEL;
}

// The markers are set again after the base class, so its CreateWnd cannot leave other values in
// Tag and NavMarks.
void TVXDynamicPanel::CreateWnd() {
    TVXPanel::CreateWnd();
    CreateWindowHandle();
}

void TVXDynamicPanel::Clear() {
    group_.clear();
    items_ = nullptr;
    while (ComponentCount() > 0) {
        // The count is read anew on each pass, so the loop ends only because every component
        // leaves the list when it is detached and deleted. c must not be used after the delete.
        TVXComponent* c = GetComponent(ComponentCount() - 1);
        c->SetOwner(nullptr);
        delete c->Widget();
    }
    // A label that has already been destroyed reads as null here, and deleting null does nothing.
    for (auto it = labels_.rbegin(); it != labels_.rend(); ++it)
        delete it->data();
    labels_.clear();
}

QLabel* TVXDynamicPanel::NewLabel(int left, int top) {
    auto* label = new QLabel(this);
    labels_.emplace_back(label);
    label->move(left, top);
    FitLabel(label);
    return label;
}

void TVXDynamicPanel::Fill(const TUpravyItem* items) {
    // Shown again only when it was not hidden on purpose.
    const bool shown =
        !(testAttribute(Qt::WA_WState_ExplicitShowHide) && testAttribute(Qt::WA_WState_Hidden));
    // The visibility is read before this call, since hide() itself counts as hiding on purpose. Qt
    // does not show a child added to a visible parent by itself; built while the panel is hidden,
    // the new controls appear with the show() at the end.
    hide();
    Clear();
    // Set after Clear, which resets items_ to null.
    items_ = items;
    // The handler answers through SetDescription, so items_ is tested again afterwards. Without a
    // list the panel stays empty and keeps its former size.
    if (!items_ && OnGetSourceData) OnGetSourceData(this, nullptr);
    if (!items_) {
        if (shown) show();
        return;
    }
    int y = 0;
    for (const TUpravyItem* row = items_; row->Kind != UPR_END; ++row) {
        switch (row->Kind) {
        case UPR_HEADING: {
            QLabel* label = NewLabel(2, y);
            label->resize(label->width(), 20 * logicalDpiY() / 96);
            QFont bold = font();
            bold.setBold(true);
            bold.setItalic(false);
            bold.setUnderline(false);
            bold.setStrikeOut(false);
            SetLabelFont(label, bold);
            // The label does not wrap, so its one-line height is known before its text is set.
            y += label->height() + 4;
            SetLabelText(label, Text(row->Title));
            break;
        }
        case UPR_NOTE: {
            QLabel* label = NewLabel(2, y);
            SetLabelFont(label, font());
            y += label->height() + 4;
            SetLabelText(label, Text(row->Title));
            break;
        }
        case UPR_SURCHARGE:
        case UPR_DEDUCTION:
        case UPR_RANGE:
            y += BuildAdjustment(*row, y);
            break;
        case UPR_CHECK:
        case UPR_EXCLUSIVECHECK:
            y += BuildCheck(*row, y);
            break;
        case UPR_OPTIONGROUP: {
            auto* box = new TVXGroupBoxEx(this, this);
            box->setFont(font());
            box->move(2, y);
            box->setTitle(Text(row->Title));
            box->Reference = Text(row->Reference);
            box->SetAutoHeight(true);
            box->SetAutoRadioHeight(true);
            box->AllowUncheck = true;
            // Types 2 to 7 map to enumerators 0 to 5, so 4 gives 2; other types fall back to
            // itByte.
            box->IntType = row->DataType >= 2 && row->DataType <= 7
                               ? static_cast<TVXGroupBox::eIntType>(row->DataType - 2)
                               : TVXGroupBox::itByte;
            // The option rows that follow belong to the group; building goes on after them.
            row += box->SetItems(row + 1);
            y += box->height() + 4;
            break;
        }
        case UPR_MULTILINE: {
            QLabel* label = NewLabel(6, y);
            SetLabelFont(label, font());
            const int h = label->height();
            SetLabelText(label, Text(row->Title));
            label->resize(80, label->height());
            auto* edit = new TVXMultiLineEdit(this, this);
            // h is the height of one text line: at 15 the edit is 64 high, and the next row starts
            // 70 lower if the edit keeps that height.
            edit->setGeometry(85, y, 650, 4 * h + 4);
            edit->Reference = Text(row->Reference);
            edit->SetAutoHeight(false);
            edit->GetData();
            y += std::max(edit->height(), 4 * h) + 6;
            break;
        }
        default:
            // Options outside a group and unknown kinds build nothing.
            break;
        }
    }
    resize(width(), y + 20);
    if (shown) show();
}

int TVXDynamicPanel::BuildAdjustment(const TUpravyItem& row, int y) {
    QLabel* caption = NewLabel(6, y);
    SetLabelFont(caption, font());
    // Copies, so OnUpdateItem can change the limits without touching the description. The changed
    // values go into both the caption and the bounds of the edit.
    int32_t low = row.Min, high = row.Max;
    TVXString extra;
    if (OnUpdateItem) OnUpdateItem(this, row.Reference, low, high, extra);
    const QString title = Text(row.Title), units = Text(row.Units);
    QString text;
    // With limits 5 and 10 a range shows both numbers, while a surcharge shows only "+ 10" and a
    // deduction "- 10". The extra text is used for ranges only.
    if (row.Kind == UPR_RANGE) {
        text = title + QLatin1Char(' ') + QString::number(low) + QString::fromUtf8(" až ") +
               QString::number(high) + QLatin1Char(' ') + units;
        if (!extra.IsEmpty()) text += QLatin1Char(' ') + VXToQString(extra);
    } else {
        text = title + QString::fromUtf8(" až do ") + (row.Kind == UPR_SURCHARGE ? "+ " : "- ") +
               QString::number(high) + units;
    }
    caption->setWordWrap(true);
    // The width is fixed before the text is set, because the wrapped height depends on it.
    caption->resize(490, caption->height());
    SetLabelText(caption, text);
    const int labelHeight = caption->height();
    if (row.Kind != UPR_RANGE) {
        QLabel* sign = NewLabel(500, y);
        SetLabelFont(sign, font());
        sign->resize(6, sign->height());
        SetLabelText(sign, row.Kind == UPR_SURCHARGE ? QStringLiteral("+") : QStringLiteral("-"));
    }
    TVXWinControl* edit = nullptr;
    if (row.DataType >= 2 && row.DataType <= 7) {
        auto* e = new TVXIntEdit(this, this);
        e->MinValue = low;
        e->MaxValue = high;
        e->IntType = static_cast<eIntType>(row.DataType - 2);
        edit = e;
    } else if (row.DataType == 8) {
        auto* e = new TVXDoubleEdit(this, this);
        e->DecimalPlaces = 2;
        e->MinValue = low;
        e->MaxValue = high;
        edit = e;
    }
    // Other item types have no edit: the row keeps its labels.
    if (edit) {
        QWidget* w = edit->Widget();
        w->setFont(font());
        w->setGeometry(510, y, 50, w->height());
        // Reference names the item, so it is set before GetData loads the value.
        edit->Reference = Text(row.Reference);
        edit->GetData();
    }
    QLabel* unit = NewLabel(570, y);
    SetLabelText(unit, units);
    // The taller side decides: a caption of 32 beside an edit of 20 takes 34. Without an edit the
    // caption alone counts.
    return std::max(edit ? edit->Widget()->height() : 0, labelHeight) + 2;
}

int TVXDynamicPanel::BuildCheck(const TUpravyItem& row, int y) {
    QLabel* caption = NewLabel(6, y);
    SetLabelFont(caption, font());
    caption->setWordWrap(true);
    caption->resize(490, caption->height());
    SetLabelText(caption, Text(row.Title));
    const int labelHeight = caption->height();
    auto* box = new TVXCheckBox(this, this);
    // Type 1 is a plain bool without a bit number. Types 2 to 4 take row.Min as BitNr and map to
    // enumerators 1 to 3.
    switch (row.DataType) {
    case 1:
        box->BitNr = -1;
        box->IntType = TVXCheckBox::itBool;
        break;
    case 2:
    case 3:
    case 4:
        box->BitNr = row.Min;
        box->IntType = static_cast<TVXCheckBox::eIntType>(row.DataType - 1);
        break;
    default:
        break;
    }
    const QString units = Text(row.Units);
    QString text;
    // Min goes before Max: Min 5 gives "- 5" and the units, Min 0 with Max 10 gives "+ 10", and
    // two zeros leave the box without text.
    if (row.Min != 0)
        text = QStringLiteral("- ") + QString::number(row.Min) + units;
    else if (row.Max != 0)
        text = QStringLiteral("+ ") + QString::number(row.Max) + units;
    box->setFont(font());
    box->setText(text);
    box->setGeometry(510, y, 70, box->height());
    box->Reference = Text(row.Reference);
    box->GetData();
    if (row.Kind == UPR_EXCLUSIVECHECK) {
        group_.emplace_back(box);
        // Assigned after GetData, so loading this box while its row is built cannot clear the
        // others.
        box->OnChangeData = [this](TVXCheckBox* sender, bool checked, bool flag) {
            OnGroupCheckBoxesChangeData(sender, checked, flag);
        };
    }
    return std::max(box->height(), labelHeight) + 2;
}

void TVXDynamicPanel::OnGroupCheckBoxesChangeData(TVXWinControl* sender, bool checked, bool flag) {
    auto* own = sender ? dynamic_cast<TVXCheckBox*>(sender->Widget()) : nullptr;
    // Only a box that becomes checked with flag false clears the others. A box cleared below that
    // calls back with checked false returns here, so the calls do not go round.
    if (!checked || flag || !own) return;
    // Copied: clearing a box may not change the group, but the loop must not depend on that.
    const std::vector<QPointer<TVXCheckBox>> group = group_;
    for (const QPointer<TVXCheckBox>& box : group) {
        // Comparing the references skips the sender itself and also other boxes bound to the same
        // item, which may stay checked together. Destroyed boxes read as null.
        if (!box || box->Reference == own->Reference) continue;
        bool off = false;
        box->SetData(&off, soUndoSet);
    }
}
