#pragma once
// TFHeaderFrame: the header above an object kind's frame: the object's name, its report part, the
// valuation method and its variant, and whether a market method's result counts. It edits the
// valued object's record (DC_OBJECT) of its host.

#include "VXFrame.h"

#include <cstdint>

class TVXCheckBox;
class TVXLabel;
class TVXMethod;
class TVXReview;
class TVXSelection;
class TVXStringEdit;
struct SelItem;

class TFHeaderFrame : public TVXFrame {
public:
    explicit TFHeaderFrame(TVXComponent* owner, QWidget* parent = nullptr);

    // Mode 0 hides the whole frame.
    void InitFrameParams(uint8_t param) override;
    void SetMode(int32_t mode);
    int32_t Mode() const { return mode_; }

    // Which controls show for the method (null: no method) and where the variant controls stand.
    void SetObject(TVXMethod* method, bool showName);
    // The method choice changed: a new variant table, the variant controls placed again and, unless
    // silent, the variant read again.
    void MetSelectionChangeData(bool silent);
    // The window that set tables and handlers on the choices, the name and the check box is going:
    // the choices release their tables while it still exists, and nothing calls back into it.
    void DetachHandlers();

    TVXLabel* NameLabel = nullptr;
    TVXStringEdit* VXStringEdit1 = nullptr;
    TVXLabel* LVLabel = nullptr;
    TVXSelection* LVSelection = nullptr;
    TVXLabel* MetLabel = nullptr;
    TVXSelection* MetSelection = nullptr;
    TVXLabel* VarLabel = nullptr;
    TVXSelection* VarSelection = nullptr;
    TVXCheckBox* UsedCheckBox = nullptr;

private:
    void PlaceVariant();
    int32_t mode_ = 0;
};

// The part choice of a header: a row per part of the appraisal in its order, valued by the part's
// "Id" or its position, with the part's "Název" copied; "Pro všechny části" (43981) last when asked.
// One block holds the rows and the texts: free it with DeletePartChoiceTable.
SelItem* NewPartChoiceTable(TVXReview* review, bool byPosition, bool allParts);
void DeletePartChoiceTable(SelItem* table);
