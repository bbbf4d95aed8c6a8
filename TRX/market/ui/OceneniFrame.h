#pragma once
// TFOceneniFrame: the page "Ocenění" of the decree methodologies and of the general methodology:
// one valuation list per object grid of the present state (buildings, land, ponds, growths,
// easements). Lists whose grid the methodology lacks are hidden; a new object gets the appraisal's
// next object number; a line whose method fails its check shows the stop sign (an error) or the
// warning triangle; prices are written in the locale's currency.

#include "OceneniList.h"

class TVXForm;

class TFOceneniFrame : public TFOceneniListFrame {
public:
    explicit TFOceneniFrame(TVXComponent* owner, QWidget* parent = nullptr);

    // Attaches each list to the appraisal's "Objects" with the section of its grid, or hides its
    // panel when the methodology has no such section.
    void AttachReview(TVXReview* review);

    TVXPanel* VXPanel1 = nullptr;
    TVXPanel* VXPanel2 = nullptr;
    TVXPanel* VXPanel3 = nullptr;
    TVXPanel* VXPanel4 = nullptr;
    TVXPanel* VXPanel5 = nullptr;
    TVXDataSeq* VXDataSeq1 = nullptr;
    TVXDataSeq* VXDataSeq2 = nullptr;
    TVXDataSeq* VXDataSeq3 = nullptr;
    TVXDataSeq* VXDataSeq4 = nullptr;
    TVXDataSeq* VXDataSeq5 = nullptr;

protected:
    bool PriceShownOnFill(const TVXMethod* method) const override;
    QString PriceCell(TVXMethod* method, QTreeWidgetItem* line, bool refresh) override;
    void PrepareNewObject(TVXObject* object, TVXReview* review, TVXObject* source) override;
};

// The page's creator: the frame on the report window, attached to the window's appraisal.
TVXFrame* CreateOceneniFrame(TVXForm* owner, QWidget* parent);
