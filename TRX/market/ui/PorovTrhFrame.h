#pragma once
// The market comparison frame: the valued property and its areas, the comparison factors, the
// comparables, the basis, the unit price and the value; and the window in which one comparable is
// entered with its photograph, factors and overall coefficient KC.

#include "VXForm.h"
#include "VXFrame.h"

#include <QFrame>
#include <QPointer>

#include <cstdint>
#include <vector>

class QLabel;
class TVXButton;
class TVXCheckBox;
class TVXDataObject;
class TVXDoubleEdit;
class TVXImage;
class TVXLabel;
class TVXList;
class TVXMethod;
class TVXObject;
class TVXReview;
class TVXRichText;
class TVXSelection;
class TVXSheet;
class TVXStringEdit;
class TFPorovTrhItem;
struct SelItem;

// One row of a predefined factor table: "Id" and "Nazev" (UTF-8).
struct TPorovFactor {
    const char* Id;
    const char* Nazev;
};

class TFPorovTrhFrame : public TVXMainFrame {
public:
    explicit TFPorovTrhFrame(TVXComponent* owner, QWidget* parent = nullptr);
    ~TFPorovTrhFrame() override;

    void InitFrameParams(uint8_t param) override;
    void SetFuture(bool future);
    // Only on an input with fewer than two factors (a new one).
    void SetPredefinedFactors(const TPorovFactor* table, int32_t count);
    void TakeAreasFromEstimate(TVXReview* review, TVXList* objects, bool partKind, uint32_t partIndex);
    void RecalculateOwners();
    void RefreshResults();

    void VXCheckBox1ChangeData(bool checked);
    void VXCheckBox2ChangeData(bool checked);
    void VXSheet1LineInserted(TVXDataObject* line, int32_t k);
    void VXSheet1LineDeleted(int32_t k);
    void VXSheet1DataChanged(int32_t k);
    void VXSheet1CanInsertLine(bool& can);
    void VXSheet1CanDeleteLine(int32_t line, bool& can);
    void VXSheet1EditControlEnable(int32_t col, uint8_t& state);
    void VXSheet2DataChanged(int32_t line);
    void VXSheet2ButtonClick(int32_t line, int32_t col);
    void VXSheet2LineDeleted(TVXDataObject* entry);
    void VXSheet2ColumnShow(int32_t col, bool& visible);
    void VXSheet2EditControlEnable(int32_t col, uint8_t& state);
    void VXButton7Click();
    void VXButton8Click() {}
    void VXSelection1SetParams();
    void VXSelection1ChangeData(uint32_t basis);
    void VXStringEdit4Validate(const char* text, bool& valid, TVXString& message);
    void VXDoubleEdit1ChangeData() { RefreshResults(); }
    void VXDoubleEdit4ChangeData() { RefreshResults(); }
    void VXRichText2GetContext(uint16_t& context) { context = 406; }
    void VXRichText2SpellCheckWord(TVXRichText* sender, const QString& word, uint8_t& result);

    uint32_t PropertyGroup() const { return group_; }
    uint32_t FactorCount() const { return factors_; }
    // The comparable windows open on this frame's comparables.
    std::vector<TFPorovTrhItem*> ItemWindows() const;

    QFrame *VXPanel1 = nullptr, *VXPanel2 = nullptr, *VXPanel3 = nullptr, *VXPanel4 = nullptr,
           *VXPanel5 = nullptr, *VXPanel6 = nullptr, *VXPanel7 = nullptr, *VXPanel8 = nullptr,
           *VXPanel9 = nullptr, *VXPanel10 = nullptr, *VXPanel11 = nullptr, *VXPanel12 = nullptr,
           *VXPanel13 = nullptr;
    TVXStringEdit *VXStringEdit1 = nullptr, *VXStringEdit2 = nullptr, *VXStringEdit3 = nullptr,
                  *VXStringEdit4 = nullptr, *VXStringEdit5 = nullptr;
    TVXDoubleEdit *VXDoubleEdit1 = nullptr, *VXDoubleEdit2 = nullptr, *VXDoubleEdit3 = nullptr,
                  *VXDoubleEdit4 = nullptr, *VXDoubleEdit5 = nullptr, *VXDoubleEdit6 = nullptr,
                  *VXDoubleEdit7 = nullptr, *VXDoubleEdit8 = nullptr, *VXDoubleEdit9 = nullptr;
    TVXCheckBox *VXCheckBox1 = nullptr, *VXCheckBox2 = nullptr;
    TVXSheet *VXSheet1 = nullptr, *VXSheet2 = nullptr;
    TVXButton *VXButton7 = nullptr, *VXButton8 = nullptr;
    TVXSelection* VXSelection1 = nullptr;
    TVXRichText* VXRichText2 = nullptr;
    TVXLabel* AreaLabel = nullptr;
    // Rows of VXPanel2 and VXPanel1 that the group shows or hides.
    QWidget *BuiltUpRow = nullptr, *LandRow = nullptr, *VolumeRow = nullptr, *FloorRow = nullptr,
            *DispoziceRow = nullptr;

private:
    TVXDataObject* Input() const;
    TVXReview* Review() const;
    TVXDataObject* Comparable(uint32_t i) const;
    uint32_t ComparableCount() const;
    void CountFactors();
    void OpenItem(TVXDataObject* comparable);
    // Closes the windows on that comparable (every one with null) before its records go.
    void CloseItemWindows(TVXDataObject* comparable);
    void RefreshItemWindows();

    uint32_t group_ = 0xFF000000u;
    uint32_t factors_ = 0;
    bool future_ = false;
    std::vector<QPointer<TFPorovTrhItem>> items_;
};

class TFPorovTrhItem : public TVXChildForm {
public:
    // The comparable's record comes through SetNextFormData.
    explicit TFPorovTrhItem(QWidget* parent = nullptr, TVXComponent* owner = nullptr);

    void Setup(uint32_t group, uint8_t basis, bool factorsInWindow);
    void FormClose();
    void FormResize();
    void VXSheet1DataChanged();
    void KCDoubleEditChangeData(double kc, bool onLoad);
    void VXDoubleEdit1ChangeData(double area, bool onLoad);
    void VXDoubleEdit4ChangeData(double price, bool onLoad);
    void VXDoubleEdit7ChangeData(double volume, bool onLoad);
    void VXButton1Click();
    void VXButton2Click();
    void VXImage1Convert(QString& fileName);
    void VXImage1GetPictureMatrix(int32_t& dpi);
    void VXImage1ImageEdit();
    void VXRichText1GetContext(uint16_t& context) { context = 406; }
    void VXRichText1SpellCheckWord(TVXRichText* sender, const QString& word, uint8_t& result);

    TVXDataObject* Record() const { return DataObject; }
    uint8_t Basis() const { return basis_; }

    QFrame* Panel1 = nullptr;
    TVXStringEdit *VXStringEdit1 = nullptr, *VXStringEdit2 = nullptr, *VXStringEdit3 = nullptr,
                  *VXStringEdit4 = nullptr, *VXStringEdit5 = nullptr;
    TVXRichText *VXRichText1 = nullptr, *VXRichText2 = nullptr;
    TVXImage* VXImage1 = nullptr;
    TVXDoubleEdit *VXDoubleEdit1 = nullptr, *VXDoubleEdit2 = nullptr, *VXDoubleEdit3 = nullptr,
                  *VXDoubleEdit4 = nullptr, *VXDoubleEdit5 = nullptr, *VXDoubleEdit6 = nullptr,
                  *VXDoubleEdit7 = nullptr;
    TVXSheet* VXSheet1 = nullptr;
    TVXDoubleEdit* KCDoubleEdit = nullptr;
    TVXButton *VXButton1 = nullptr, *VXButton2 = nullptr;
    TVXLabel *AreaLabel = nullptr, *UnitLabel1 = nullptr, *UnitLabel2 = nullptr;
    std::vector<TVXLabel*> UnitsOnlyLabels, OthersOnlyLabels;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The picture control, made apart from the sheets (their headers clash).
    TVXImage* MakeImage(QWidget* parent);
    void SetThrough(TVXDoubleEdit* edit, double value);
    // The unit prices from the price and the area (or volume) just typed.
    void PriceFromArea(double area);
    uint8_t basis_ = 0;
};

// The picture control shown, and as a widget (made in its own unit).
void ShowImage(TVXImage* image);
QWidget* ImageWidget(TVXImage* image);

// The general factor table F1 to F7.
const TPorovFactor* GeneralFactors(int32_t& count);

// The comparison frame of the object window, for the variant's creator.
TVXFrame* CreatePorovTrhFrame(TVXForm* objectWindow, uint8_t frameParam, bool future);

// Gives the method's variant its two frame creators; repeatable.
void InstallPorovTrhFrames();
