#pragma once
// The report-window page "Dohlídky" of a bank appraisal: TFProtokoly lists the construction-progress
// protocols of "Protokoly" and opens each in its window TFProtokolyItem ("Dohlídka nemovitosti"):
// kind and number of the report, budget, prices at the inspection date and after completion,
// photographs, evaluation, building monitoring, completion by elements or by buildings, attachments,
// and the commands of the protocol's document.

#include "VXForm.h"
#include "VXFrame.h"
#include "WindowHelpers.h"

#include <QPointer>

#include <memory>
#include <vector>

class QTreeWidgetItem;
class QWidget;
class TConstructionGrid;
class TFPrilohy;
class TFProtokolySubItem;
class TVXBasic;
class TVXButton;
class TVXDataSeq;
class TVXDoubleEdit;
class TVXGroupBox;
class TVXImage;
class TVXLabel;
class TVXList;
class TVXPageControl;
class TVXPanel;
class TVXRichText;
class TVXSelection;
class TVXSheet;
class TVXStringEdit;
struct SelItem;

// The kinds of report ("Typ zprávy") in the order offered.
SelItem* ProtocolReportTypes();

class TFProtokolyItem : public TVXChildForm {
public:
    // The protocol's record comes through SetNextFormData.
    explicit TFProtokolyItem(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TFProtokolyItem() override;

    // The list line it was opened from; closing refreshes the line.
    void SetListLine(TVXDataSeq* seq, QTreeWidgetItem* line);
    // Closes the open building windows first, so that none outlives its record.
    void CloseBuildingWindows();

    void VXSelection1ChangeData(uint32_t value);
    void VXGroupBox1ChangeData(int32_t value);
    void VXGroupBox9ChangeData(int32_t value);
    void VXDoubleEdit4ChangeData(double value);
    void PriceChanged();
    void VXStringEdit7Validate(const char* text, bool& valid, TVXString& message);
    void VXButton3Click();
    void VXButton5Click();
    void VXSheet1ButtonClick(int32_t row);
    void VXButton1Click();
    void VXButton4Click();
    void FormClose();

    TVXPageControl* VXPageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr, *TabSheet4 = nullptr,
            *TabSheet5 = nullptr;
    TVXSelection* VXSelection1 = nullptr;
    TVXStringEdit *VXStringEdit7 = nullptr, *VXStringEdit14 = nullptr, *VXStringEdit2 = nullptr;
    TVXLabel* VXLabel28 = nullptr;
    TVXGroupBox *VXGroupBox3 = nullptr, *VXGroupBox1 = nullptr, *VXGroupBox9 = nullptr;
    TVXButton *VXButton1 = nullptr, *VXButton2 = nullptr, *VXButton3 = nullptr, *VXButton4 = nullptr,
              *VXButton5 = nullptr;
    TVXDoubleEdit *VXDoubleEdit1 = nullptr, *VXDoubleEdit2 = nullptr, *VXDoubleEdit3 = nullptr,
                  *VXDoubleEdit4 = nullptr, *VXDoubleEdit6 = nullptr, *VXDoubleEdit7 = nullptr,
                  *VXDoubleEdit8 = nullptr, *VXDoubleEdit9 = nullptr;
    TVXImage *VXImage1 = nullptr, *VXImage2 = nullptr;
    TVXRichText *VXRichText1 = nullptr, *VXRichText2 = nullptr, *VXRichText3 = nullptr,
                *VXRichText4 = nullptr, *VXRichText5 = nullptr, *VXRichText6 = nullptr;
    std::unique_ptr<TConstructionGrid> Grid;
    TVXLabel* VXLabel29 = nullptr;
    TVXSheet* VXSheet1 = nullptr;
    TFPrilohy* FPrilohy1 = nullptr;

    QPointer<TVXDataSeq> DataSeq;
    QTreeWidgetItem* Line = nullptr; // of DataSeq
    std::vector<QPointer<TFProtokolySubItem>> BuildingWindows;

private:
    TVXDataObject* Record() const { return DataObject; }
    uint8_t ReportType() const;
    void RefreshEdit(TVXDoubleEdit* edit);
    bool applying_ = false;
};

class TFProtokoly : public TVXFrame, public ISectionFrameParams {
public:
    TFProtokoly(TVXComponent* owner, QWidget* parent);
    ~TFProtokoly() override;

    void InitFrameParams(uint8_t param) override;
    void InitFrameParams(int32_t first, int32_t second) override;

    void VXDataSeq1SetColumns();
    void VXDataSeq1FillItems(TVXList* list);
    void VXDataSeq1UpdateItem(QTreeWidgetItem* item);
    void VXDataSeq1CreateItem(TVXBasic* pattern, TVXBasic*& created);
    void VXDataSeq1CreateInterface(TVXBasic* data);
    // The windows of the protocol close (and go) before its line is removed.
    void VXDataSeq1RemovingItem(TVXBasic* data);

    TVXPanel* VXPanel1 = nullptr;
    TVXLabel* VXLabel1 = nullptr;
    TVXPanel* VXPanel2 = nullptr;
    TVXDataSeq* VXDataSeq1 = nullptr;
    std::vector<QPointer<TFProtokolyItem>> Windows;
};

// The page's creator for the catalogue's key "CreateProtocolsFrame".
TVXFrame* CreateProtokolySection(TVXForm* owner, QWidget* parent);

// The photograph controls of the protocol window, made apart from its sheet (their headers
// clash): 320 × 200, converted to JPEG on loading, edited in the photo editor, at the "DPI" of the
// options; and the control as a widget for the layouts.
TVXImage* MakeProtocolPhoto(QWidget* parent, TFProtokolyItem* owner, const char* name, const char* item);
QWidget* ProtocolPhotoWidget(TVXImage* image);
