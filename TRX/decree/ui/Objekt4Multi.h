#pragma once
// TFObjekt4Multi: the MDI child in which the valuer edits one valued object of a list row (a flat
// of a building, a part of a multi-part building, an income row): a side bar with "OK-Zavřít", the
// object header and below it the frame of the chosen variant. Closing checks the object, offers to
// fix what the check reports and writes name, price and status back into the row it came from.

#include "ControlVyhlaska.h"
#include "ObjectWindows.h"
#include "VXForm.h"

#include <QPointer>

#include <cstdint>

class QListWidget;
class QSplitter;
class TFHeaderFrame;
class TVXDataObject;
class TVXFrame;
class TVXImageList;
class TVXListView;
class TVXMethod;
class TVXObject;
class TVXPanel;
class TVXSelection;
struct SelItem;

class TFObjekt4Multi : public TVXChildForm, public IVyhlaskaWindow, public IObjectHoldingWindow {
public:
    // The object the next object window takes; its record becomes the window's data object.
    static void SetCreatingObject(TVXObject* object);
    // The object waiting for the next window, null when none.
    static TVXObject* CreatingObject();

    explicit TFObjekt4Multi(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TFObjekt4Multi() override;

    void InitHeader();
    // The row the window was opened from: names, price and status go back into this record while
    // the list view's list still holds it.
    void SetOpenerRow(TVXListView* view, TVXDataObject* row);

    void FormClose(TVXForm* sender, TCloseAction& action);
    void FormCloseQuery(TVXForm* sender, bool& canClose);
    void FHeaderFrame1VarSelectionSetParams(TVXSelection* sender);
    void FHeaderFrame1VarSelectionChangeData(TVXSelection* sender, uint32_t value, bool onLoad);
    void FHeaderFrame1VXSelection1SetParams(TVXSelection* sender);
    void FHeaderFrame1VXSelection1EraseData(TVXSelection* sender, SelItem* table);
    void FHeaderFrame1VXStringEdit1ChangeData() {}
    void dxSideBar1ItemClick(int32_t index);

    std::optional<VyhlaskaCode> CurrentMethodVyhlaska() const override;
    VyhlaskaCode ReviewVyhlaska() const override;

    TVXObject* Object() const { return object_; }
    TVXObject* HeldObject() const override { return object_; }
    void DropObject() override;
    TVXMethod* Method() const { return method_; }
    TVXFrame* VariantFrame() const { return variantFrame_; }

    // Set by the kinds' frame creators before they build a frame in this window (0xFFFF: none);
    // it answers the decree look-ups of the frame's controls in place of the method's descriptor.
    uint16_t Vyhlaska = 0xFFFF;

    QListWidget* dxSideBar1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    TVXPanel* VXPanel1 = nullptr;
    TFHeaderFrame* FHeaderFrame1 = nullptr;
    TVXImageList* VXImageList1 = nullptr;

private:
    // Destroys the current variant frame and creates that of the method's variant.
    void CreateVariantFrame();

    TVXObject* object_ = nullptr;
    TVXMethod* method_ = nullptr;
    QPointer<TVXFrame> variantFrame_;
    QPointer<TVXListView> openerView_;
    TVXDataObject* openerRow_ = nullptr;
};
