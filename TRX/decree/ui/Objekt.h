#pragma once
// TFObjekt: the MDI child in which the valuer edits one valued object opened from a valuation list
// of the market methods: a side bar with "OK-Zavřít" and "Ocenit objekt", the object header and
// below it the editing frame of the current method's variant. The list keeps its line in step
// through the window's name and close handlers; the frames inside ask the window for its object
// and current method.

#include "ControlVyhlaska.h"
#include "ObjectWindows.h"
#include "ObjektWindow.h"
#include "VXDataSeq.h"
#include "VXForm.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QListWidget;
class QSplitter;
class TFHeaderFrame;
class TVXFrame;
class TVXImageList;
class TVXMVariant;
class TVXMethod;
class TVXObject;
class TVXPanel;
class TVXSelection;
struct SelItem;

class TFObjekt : public TVXChildForm,
                 public IObjektWindow,
                 public IVyhlaskaWindow,
                 public IObjectHoldingWindow {
public:
    // The object the next window takes; its record becomes the window's data object.
    static void SetCreatingObject(TVXObject* object);
    // The object waiting for the next window, null when none.
    static TVXObject* CreatingObject();
    // "Ocenit objekt": the main window computes the active object and opens its calculation
    // sheet. Unset, the item does nothing.
    static std::function<void(TFObjekt* window)>& ComputeObjectHook();

    explicit TFObjekt(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TFObjekt() override;

    void InitHeader();

    void FHeaderFrameLVSelectionSetParams(TVXSelection* sender);
    void FHeaderFrameLVSelectionEraseData(TVXSelection* sender, SelItem* table);
    void FHeaderFrame1MetSelectionSetParams(TVXSelection* sender);
    void FHeaderFrame1MetSelectionChangeData(TVXSelection* sender, uint32_t index, bool onLoad);
    void FHeaderFrame1VarSelectionSetParams(TVXSelection* sender);
    void FHeaderFrame1VarSelectionChangeData(TVXSelection* sender, uint32_t value, bool onLoad);
    void FHeaderFrame1VXStringEdit1ChangeData(const char* text);
    void FormCloseQuery(TVXForm* sender, bool& canClose);
    void FormClose(TVXForm* sender, TCloseAction& action);
    void dxSideBar1ItemClick(int32_t tag);

    TVXObject* Object() const override { return object_; }
    TVXMethod* Method() const override { return method_; }
    TVXFrame* VariantFrame() const { return variantFrame_; }
    TVXObject* HeldObject() const override { return object_; }
    void DropObject() override;
    std::optional<VyhlaskaCode> CurrentMethodVyhlaska() const override;
    VyhlaskaCode ReviewVyhlaska() const override;

    // The list line that shows the object; set by the list that opens the window.
    TVXDataSeqLine FListItem;
    // The window edits an object of the future state: frames that sum up the part's buildings
    // read "ObjectsF" instead of "Objects".
    bool FutureState = false;

    QListWidget* dxSideBar1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    TVXPanel* VXPanel1 = nullptr;
    TFHeaderFrame* FHeaderFrame1 = nullptr;
    TVXImageList* VXImageList1 = nullptr;

private:
    // The variants the variant choice offers: the descriptor's, or those of the appraisal's group.
    const std::vector<TVXMVariant*>* OfferedVariants() const;

    TVXObject* object_ = nullptr;
    TVXMethod* method_ = nullptr;
    QPointer<TVXFrame> variantFrame_;
    // The method and variant choices built here; the part choice frees its own block.
    std::unique_ptr<SelItem[]> metTable_;
    std::unique_ptr<SelItem[]> varTable_;
};

// Opens the object as a valuation list does: the window is made for the object, keeps the list's
// line, is registered as a child window of the list's form, becomes the active window and is shown
// in the list form's MDI area (on its own without one), its header laid out.
TFObjekt* OpenObjektWindow(TVXObject* object, TVXForm* listForm, const TVXDataSeqLine& line,
                           bool futureState = false);
// The open object window of the object made the active window; null when the object has none.
TFObjekt* ActivateObjektWindow(TVXObject* object);
