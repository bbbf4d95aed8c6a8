#pragma once
// The single valuation lists of the market-value pages: land valued by the market
// (TFOceneniPozemkyTrhFrame), buildings valued by comparison (TFOceneniPorovTrhFrame) and by income
// (TFOceneniVynosyFrame). Each shows the present or the future state as its page attaches it; in
// the future state F5 appends copies of the present state's objects of its grid.

#include "OceneniList.h"

class TVXForm;

class TFOceneniTrhListFrame : public TFOceneniListFrame {
public:
    TFOceneniTrhListFrame(TVXComponent* owner, QWidget* parent, const char* sectionId, const char* label,
                          const char* lastLineText, bool withButton);

    // The present state: the list shows "Objects".
    virtual void AttachObjects(TVXReview* review);
    // The future state: the list shows "ObjectsF".
    void AttachObjectsF(TVXReview* review);
    // F5 in the future state appends copies of the present objects of the list's grid.
    bool VXDataSeq1KeyDown(TVXDataSeq* sender, int key);

    // True while the list shows "ObjectsF".
    bool FutureState = false;
    TVXDataSeq* VXDataSeq1 = nullptr;

protected:
    bool ListKeyDown(TVXDataSeq* list, int key, Qt::KeyboardModifiers modifiers) override;
};

class TFOceneniPozemkyTrhFrame : public TFOceneniTrhListFrame {
public:
    explicit TFOceneniPozemkyTrhFrame(TVXComponent* owner, QWidget* parent = nullptr);
    // The button is hidden while the present state is shown.
    void AttachObjects(TVXReview* review) override;
    void VXButton1Click();

    TVXButton* VXButton1 = nullptr;
};

class TFOceneniPorovTrhFrame : public TFOceneniTrhListFrame {
public:
    explicit TFOceneniPorovTrhFrame(TVXComponent* owner, QWidget* parent = nullptr);
};

class TFOceneniVynosyFrame : public TFOceneniTrhListFrame {
public:
    explicit TFOceneniVynosyFrame(TVXComponent* owner, QWidget* parent = nullptr);

protected:
    // Only used methods are priced by the fill.
    bool PriceShownOnFill(const TVXMethod* method) const override;
};

// The creators make the frame only; the page attaches the state it shows.
TVXFrame* CreateOceneniPozemkyTrhFrame(TVXForm* owner, QWidget* parent);
TVXFrame* CreateOceneniPorovTrhFrame(TVXForm* owner, QWidget* parent);
TVXFrame* CreateOceneniVynosyFrame(TVXForm* owner, QWidget* parent);
