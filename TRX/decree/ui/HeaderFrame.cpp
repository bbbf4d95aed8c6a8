/*
 * Lays out the header rows by hand and decides which of them a method needs. The constructor
 * builds the controls and binds each edit to a record item by name, then SetObject shows or hides
 * them for a method. PlaceVariant reads whether the method choice is hidden, so it has to run
 * after that visibility is set. The two free functions at the end make and free the table for a
 * part choice and touch no frame state.
 */
#include "HeaderFrame.h"

#include "Catalogue.h"
#include "Method.h"
#include "Object.h"
#include "Part.h"
#include "Review.h"
#include "VXCheckBox.h"
#include "VXLabel.h"
#include "VXSelection.h"
#include "VXStringEdit.h"
#include "WindowHelpers.h"

#include <cstring>
#include <vector>

namespace {

// Rows start at y = 4, 28 and 52. A label is 80 - 8 - 4 = 68 wide, which leaves 4 pixels before
// the edit column.
constexpr int kLabelX = 8;
constexpr int kEditX = 80;
constexpr int kRowHeight = 24;

TVXLabel* MakeLabel(TVXFrame* frame, const char* name, const char* text, int y) {
    auto* label = new TVXLabel(frame, frame);
    label->setObjectName(name);
    label->SetText(QString::fromUtf8(text));
    label->setGeometry(kLabelX, y, kEditX - kLabelX - 4, 21);
    return label;
}

TVXSelection* MakeSelection(TVXFrame* frame, const char* name, const char* item,
                            TVXSelection::eSelectionIntType type, int x, int y) {
    auto* selection = new TVXSelection(frame, frame);
    selection->setObjectName(name);
    selection->Reference = item;
    selection->IntType = type;
    selection->setGeometry(x, y, 200, 21);
    return selection;
}

} // namespace

TFHeaderFrame::TFHeaderFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FHeaderFrame");
    NameLabel = MakeLabel(this, "NameLabel", "Název:", 4);
    VXStringEdit1 = new TVXStringEdit(this, this);
    VXStringEdit1->setObjectName("VXStringEdit1");
    VXStringEdit1->Reference = "Name";
    VXStringEdit1->setGeometry(kEditX, 4, 320, 21);

    LVLabel = MakeLabel(this, "LVLabel", "Část/LV:", 4 + kRowHeight);
    LVSelection =
        MakeSelection(this, "LVSelection", "Part index", TVXSelection::itDWord, kEditX, 4 + kRowHeight);

    MetLabel = MakeLabel(this, "MetLabel", "Metoda:", 4 + 2 * kRowHeight);
    MetSelection =
        MakeSelection(this, "MetSelection", "Method index", TVXSelection::itWord, kEditX, 4 + 2 * kRowHeight);
    // The choice frees its own table, so whoever sets one hands over ownership. LVSelection does
    // not get this flag here.
    MetSelection->AutoEraseData = true;
    VarLabel = MakeLabel(this, "VarLabel", "Varianta:", 4 + 2 * kRowHeight);
    VarLabel->SetAutoWidth(true);
    // The x of 0 is a placeholder; PlaceVariant sets the real position below.
    VarSelection =
        MakeSelection(this, "VarSelection", "Variant index", TVXSelection::itWord, 0, 4 + 2 * kRowHeight);
    VarSelection->AutoEraseData = true;
    MetSelection->OnChangeData = [this](TVXSelection*, uint32_t, bool onLoad) {
        MetSelectionChangeData(onLoad);
    };

    UsedCheckBox = new TVXCheckBox(this, this);
    UsedCheckBox->setObjectName("UsedCheckBox");
    UsedCheckBox->Reference = "Is used";
    UsedCheckBox->setText(QString::fromUtf8("Použít v ocenění"));
    UsedCheckBox->setLayoutDirection(Qt::RightToLeft); // the text stands left of the box
    UsedCheckBox->setGeometry(kEditX + 330, 4, 140, 21);
    UsedCheckBox->hide();

    PlaceVariant();
    setMinimumHeight(4 + 3 * kRowHeight + 4);
    FinishLoading();
}

void TFHeaderFrame::InitFrameParams(uint8_t param) {
    SetMode(param);
}

// A nonzero mode is just stored: it does not show a frame again that mode 0 has hidden.
void TFHeaderFrame::SetMode(int32_t mode) {
    mode_ = mode;
    if (mode == 0) hide();
}

// Beside a method choice at x = 80 and 200 wide, right() is 279, so the label starts at 279 + 1 +
// 60 = 340 and the variant choice 10 pixels after the label's end. Without the method choice both
// move into the columns of the name row.
void TFHeaderFrame::PlaceVariant() {
    // isHidden() reports the control's own state; isVisible() would also be false while the frame
    // itself is not yet on screen.
    if (!MetSelection->isHidden()) {
        VarLabel->move(MetSelection->geometry().right() + 1 + 60, VarLabel->y());
        VarSelection->move(VarLabel->geometry().right() + 1 + 10, VarSelection->y());
    } else {
        VarLabel->move(NameLabel->x(), VarLabel->y());
        VarSelection->move(VXStringEdit1->x(), VarSelection->y());
    }
}

// Without a method the name and part rows are still set, but the function returns before
// UsedCheckBox, which keeps its state.
void TFHeaderFrame::SetObject(TVXMethod* method, bool showName) {
    if (!method) {
        MetLabel->hide();
        MetSelection->hide();
        VarLabel->hide();
        VarSelection->hide();
    }
    NameLabel->setVisible(showName);
    VXStringEdit1->setVisible(showName);

    // The method's own appraisal goes first; the one found from the frame's place in the window is
    // the fallback.
    TVXReview* review = method && method->Review ? method->Review : GetControlReview(this);
    const bool parts = review && review->ReviewData.GetByte("Druh casti") != 0;
    LVLabel->setVisible(parts);
    LVSelection->setVisible(parts);
    if (!method) return;

    // With a single method there is nothing to choose, so the row stays hidden.
    const bool several = method->Object && method->Object->MethodCount() >= 2;
    MetLabel->setVisible(several);
    MetSelection->setVisible(several);
    PlaceVariant();

    bool variants = false;
    TVXMethodDesc* desc = method->MethodDesc;
    if (desc && desc->ChoiceTable) {
        // A fixed choice table takes precedence over the variant list; one that starts with its
        // end row offers nothing.
        variants = desc->ChoiceTable[0].value != SEL_END;
    } else if (desc) {
        // With per-methodology lists only the appraisal's own list counts.
        const std::vector<TVXMVariant*>* offered = &desc->Variants;
        // When no group matches the appraisal, the method counts as having no variants. Otherwise
        // one variant that is not disabled is enough to show the choice.
        if (!desc->Items.empty()) {
            const TVXMethodDescItem* group = desc->FindGroup(review);
            offered = group ? &group->Variants : nullptr;
        }
        if (offered)
            for (TVXMVariant* v : *offered)
                if (!review || !review->IsVariantDisabled(v, method->GetMethodEntry())) {
                    variants = true;
                    break;
                }
    }
    VarLabel->setVisible(variants);
    VarSelection->setVisible(variants);

    if (desc && desc->AlwaysUsed) {
        UsedCheckBox->hide();
        UsedCheckBox->SetChecked(true);
    } else {
        UsedCheckBox->show();
    }
}

// SetParams(nullptr) comes first, while OnEraseData is still set, so a table that is released
// through that handler can still be. The method handler from the constructor is dropped too, so a
// later method change no longer refreshes the variants.
void TFHeaderFrame::DetachHandlers() {
    for (TVXSelection* s : {LVSelection, MetSelection, VarSelection}) {
        s->SetParams(nullptr);
        s->OnEraseData = nullptr;
        s->OnSetParams = nullptr;
        s->OnChangeData = nullptr;
    }
    VXStringEdit1->OnChangeData = nullptr;
    UsedCheckBox->OnChangeData = nullptr;
}

// The table is renewed before the value is read, so that the value is looked up among the rows of
// the new method.
void TFHeaderFrame::MetSelectionChangeData(bool silent) {
    VarSelection->UpdateParams();
    PlaceVariant();
    if (!silent) VarSelection->GetData();
}

// Works in two passes: the first collects values and names and adds up the text size, the second
// fills one block of that size. Parts named "A" and "BC" without the extra row need 3 rows,
// counting the end row, and 2 + 3 text bytes. A null appraisal gives no part rows.
SelItem* NewPartChoiceTable(TVXReview* review, bool byPosition, bool allParts) {
    constexpr uint32_t kAllParts = 0xABCD;
    const uint32_t count = review ? review->Parts.Count() : 0;
    std::vector<uint32_t> values;
    std::vector<TVXString> names;
    size_t textBytes = 0;
    for (uint32_t i = 0; i < count; ++i) {
        auto* part = dynamic_cast<TVXPart*>(review->Parts.GetItem(static_cast<uint16_t>(i)));
        if (!part) continue;
        // The position is the index in Parts, so a skipped item leaves a gap rather than
        // renumbering the parts after it.
        values.push_back(byPosition ? i : part->Data.GetDword("Id"));
        names.emplace_back(part->Data.GetString("Název"_vx.c_str()));
        textBytes += names.back().Length() + 1;
    }
    const TVXString all = "Pro všechny části"_vx;
    if (allParts) textBytes += all.Length() + 1;
    const size_t rows = names.size() + (allParts ? 2 : 1);
    const size_t rowBytes = sizeof(SelItem) * rows;
    // The rows lie at the start, so the table pointer is also the block's address, which
    // DeletePartChoiceTable relies on.
    char* block = new char[rowBytes + textBytes];
    auto* table = reinterpret_cast<SelItem*>(block);
    char* text = block + rowBytes;
    // Copies a text with its terminator and moves the write position past it; the returned pointer
    // stays valid as long as the block.
    auto copy = [&text](const TVXString& s) {
        const size_t n = s.Length();
        std::memcpy(text, s.c_str(), n + 1);
        const char* start = text;
        text += n + 1;
        return start;
    };
    size_t row = 0;
    for (size_t i = 0; i < names.size(); ++i)
        table[row++] = SelItem{static_cast<int32_t>(values[i]), copy(names[i]), nullptr, SEL_NO_IMAGE};
    if (allParts) table[row++] = SelItem{static_cast<int32_t>(kAllParts), copy(all), nullptr, SEL_NO_IMAGE};
    table[row] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
    return table;
}

// The block was allocated as char[], so it must be deleted as that type. Null is allowed.
void DeletePartChoiceTable(SelItem* table) {
    delete[] reinterpret_cast<char*>(table);
}
