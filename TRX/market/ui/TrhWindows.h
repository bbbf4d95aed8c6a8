#pragma once
// The market-value pages of the savings-bank, chamber and general report windows: each page holds
// the one valued object of its section (made when the page first opens), shows the object header
// and under it the editing frame of the chosen variant. TFVynosTrh (income), TFPorovTrh
// (comparison), TFPozemkyTrh (land), TFVecnaTrh and TFVecnaFTrh (cost, present and future state)
// share TFTrhWindow and differ by their rules. A commercial property gets the matching valuation
// list instead.

#include "ObjektWindow.h"
#include "VXFrame.h"
#include "WindowHelpers.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TFHeaderFrame;
class TVXButton;
class TVXForm;
class TVXMVariant;
class TVXPanel;
class TVXReview;
class TVXScrollBox;
class TVXSelection;
struct SelItem;

// What sets one window class apart from the others.
struct TTrhWindowRules {
    enum TFutureFlag : uint8_t { ffAlways, ffIfBool, ffLeft };
    const char* Name;    // the window's object name
    const char* GridKey; // the section of its object
    uint16_t Kind;       // the kind number of the method it edits
    bool NewObjectUnused;
    TFutureFlag Future;
    bool ChoiceByCode;    // the variant choice's value: the variant code, else the position
    bool PartsByPosition; // the part choice's value: the part's position, else its "Id"
    bool AllPartsRow;     // the part choice offers "Pro všechny části"
    bool CostWindow;      // per-methodology variant lists, "Is FullFuture", always used
};

class TFTrhWindow : public TVXFrame, public IObjektWindow, public ISectionFrameParams {
public:
    ~TFTrhWindow() override;

    TVXObject* Object() const override { return object_; }
    TVXMethod* Method() const override { return method_; }
    TVXFrame* VariantFrame() const { return variantFrame_; }
    const TTrhWindowRules& Rules() const { return rules_; }
    // The state the window edits: "ObjectsF" when true.
    bool FutureState() const { return future_; }
    int32_t FrameParam1() const { return param1_; }
    int32_t FrameParam2() const { return param2_; }

    void InitFrameParams(int32_t first, int32_t second) override;
    void InitFrameParams(uint8_t param) override { InitFrameParams(param, -1); }

    void FHeaderFrame1VXSelection1SetParams(TVXSelection* sender);
    void FHeaderFrame1VXSelection1EraseData(TVXSelection* sender, SelItem* table);
    void FHeaderFrame1VXSelection2SetParams(TVXSelection* sender);
    void FHeaderFrame1VXSelection2ChangeData(TVXSelection* sender, uint32_t value, bool onLoad);
    void FHeaderFrame1VXSelection3SetParams(TVXSelection* sender);
    void FHeaderFrame1VXCheckBox1ChangeData(bool checked);
    void VXButton1Click();
    void VXButton2Click() {}
    void VXButton3Click() {}

    TFHeaderFrame* FHeaderFrame1 = nullptr;
    TVXPanel* VXPanel1 = nullptr;
    TVXButton* VXButton1 = nullptr;
    TVXButton* VXButton2 = nullptr;
    TVXButton* VXButton3 = nullptr;

protected:
    // The pending slot is the window class's own: handlers that run while the window is built
    // take the method from it.
    TFTrhWindow(TVXComponent* owner, QWidget* parent, const TTrhWindowRules& rules, TVXMethod*& pending,
                TVXObject* object, bool future);
    // The method of the window, taken over from the pending slot when the field is still empty.
    TVXMethod* TakeMethod();
    TVXReview* WindowReview() const;
    bool Commercial() const;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class W> friend TVXFrame* CreateTrhWindow(TVXForm*, QWidget*, bool);
    // The variants the choice offers, in the descriptor's order.
    const std::vector<TVXMVariant*>* VariantList(TVXMethod* method) const;
    void FitToPage();

    const TTrhWindowRules& rules_;
    TVXMethod*& pending_;
    TVXObject* object_;
    TVXMethod* method_ = nullptr;
    bool future_;
    int32_t param1_ = -1;
    int32_t param2_ = -1;
    QPointer<TVXFrame> variantFrame_;
    QPointer<QWidget> page_;
    TVXScrollBox* box_ = nullptr;
    std::unique_ptr<SelItem[]> metTable_;
    std::unique_ptr<SelItem[]> varTable_;
};

// One window class: its rules and its own pending slot.
template <class Self> class TFTrhWindowOf : public TFTrhWindow {
public:
    TFTrhWindowOf(TVXComponent* owner, QWidget* parent, TVXObject* object, bool future)
        : TFTrhWindow(owner, parent, Self::WindowRules(), PendingMethod(), object, future) {}
    static TVXMethod*& PendingMethod() {
        static TVXMethod* slot = nullptr;
        return slot;
    }
};

class TFVynosTrh : public TFTrhWindowOf<TFVynosTrh> {
public:
    using TFTrhWindowOf::TFTrhWindowOf;
    static const TTrhWindowRules& WindowRules();
};

class TFPorovTrh : public TFTrhWindowOf<TFPorovTrh> {
public:
    using TFTrhWindowOf::TFTrhWindowOf;
    static const TTrhWindowRules& WindowRules();
    // Besides the two integers: the header filled again from the method, and "Použít v ocenění"
    // checked and hidden unless the property is commercial.
    void InitFrameParams(int32_t first, int32_t second) override;
    void HideUsedCheckBox();
};

class TFPozemkyTrh : public TFTrhWindowOf<TFPozemkyTrh> {
public:
    using TFTrhWindowOf::TFTrhWindowOf;
    static const TTrhWindowRules& WindowRules();
};

class TFVecnaTrh : public TFTrhWindowOf<TFVecnaTrh> {
public:
    using TFTrhWindowOf::TFTrhWindowOf;
    static const TTrhWindowRules& WindowRules();
};

class TFVecnaFTrh : public TFTrhWindowOf<TFVecnaFTrh> {
public:
    using TFTrhWindowOf::TFTrhWindowOf;
    static const TTrhWindowRules& WindowRules();
};

// The page creators of the report window: (owner form, page) → the window or valuation list.
TVXFrame* CreateVynosTrhWindow(TVXForm* owner, QWidget* parent);
TVXFrame* CreateVynosTrhWindowF(TVXForm* owner, QWidget* parent);
TVXFrame* CreatePorovTrhWindow(TVXForm* owner, QWidget* parent);
TVXFrame* CreatePorovTrhWindowF(TVXForm* owner, QWidget* parent);
TVXFrame* CreatePozemkyTrhWindow(TVXForm* owner, QWidget* parent);
TVXFrame* CreatePozemkyTrhWindowF(TVXForm* owner, QWidget* parent);
TVXFrame* CreateVecnaTrhWindow(TVXForm* owner, QWidget* parent);
TVXFrame* CreateVecnaFTrhWindow(TVXForm* owner, QWidget* parent);
