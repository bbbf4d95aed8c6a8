#pragma once
// The cost valuation lists of the savings-bank, chamber and general methodologies: the buildings,
// other buildings and accessories valued by the cost method, of the present state
// (TFOceneniVecnaFrame) or of the future state (TFOceneniVecnaFFrame, whose lists each take over
// the present state's objects of their grid by a button or F5).

#include "OceneniList.h"

class TVXForm;

class TFOceneniVecnaFrame : public TFOceneniListFrame {
public:
    explicit TFOceneniVecnaFrame(TVXComponent* owner, QWidget* parent = nullptr);
    // Each list attached to the appraisal's "Objects".
    void AttachReview(TVXReview* review);

    TVXDataSeq* VXDataSeq1 = nullptr; // accessories, the lowest
    TVXDataSeq* VXDataSeq2 = nullptr; // buildings, the top
    TVXDataSeq* VXDataSeq3 = nullptr; // other buildings
};

class TFOceneniVecnaFFrame : public TFOceneniListFrame {
public:
    explicit TFOceneniVecnaFFrame(TVXComponent* owner, QWidget* parent = nullptr);
    // Each list attached to the appraisal's "ObjectsF".
    void AttachReview(TVXReview* review);

    // The take-overs of the first, second and third list: the list's future objects are replaced
    // by full copies of the present ones.
    void VXButton1Click();
    void VXButton2Click();
    void VXButton3Click();
    // F5 in the first list, and in the second or third.
    bool VXDataSeq1KeyDown(TVXDataSeq* sender, int key);
    bool VXDataSeq2KeyDown(TVXDataSeq* sender, int key);

    TVXDataSeq* VXDataSeq1 = nullptr;
    TVXDataSeq* VXDataSeq2 = nullptr;
    TVXDataSeq* VXDataSeq3 = nullptr;
    TVXButton* VXButton1 = nullptr;
    TVXButton* VXButton2 = nullptr;
    TVXButton* VXButton3 = nullptr;

protected:
    bool FutureWindow() const override { return true; }
    bool ListKeyDown(TVXDataSeq* list, int key, Qt::KeyboardModifiers modifiers) override;
};

TVXFrame* CreateOceneniVecnaFrame(TVXForm* owner, QWidget* parent);
TVXFrame* CreateOceneniVecnaFFrame(TVXForm* owner, QWidget* parent);
