#pragma once
// "Titulní strana" of the savings-bank and chamber appraisals: the methodology, the estimate
// number, the property type and state that reshape the report window, the purpose and the dates,
// the client with the town look-up of the postcode, the contact sheet and loan data of the internal
// mode, the ownership-sheet and part layout with the parts list, and two photographs. Bound to the
// appraisal's own record.

#include "VXFrame.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QObject;
class QTreeWidgetItem;
class QWidget;
class TFAdresaFrame;
class TVXBasic;
class TVXButton;
class TVXCheckBox;
class TVXDataSeq;
class TVXDoubleEdit;
class TVXForm;
class TVXGroupBox;
class TVXImage;
class TVXLabel;
class TVXList;
class TVXPopupMenu;
class TVXReview;
class TVXSelection;
class TVXStringEdit;
struct SelItem;
struct TPictureMatrix;

class TFBUZTitulniStranaFrame : public TVXFrame {
public:
    explicit TFBUZTitulniStranaFrame(TVXComponent* owner, QWidget* parent = nullptr);
    ~TFBUZTitulniStranaFrame() override;

    // The second contractor's check box and, outside the internal mode, the loan data hidden.
    void InitFrameParams(uint8_t param) override;

    // The file dialog of the contact sheet (the chosen path, empty when cancelled); tests replace it.
    using TContactSheetDialog = std::function<QString(QWidget* parent)>;
    static TContactSheetDialog& ContactSheetDialog();

    void MetodikaSelectionSetParams();
    void MetodikaSelectionChangeData(uint32_t value, bool initial);
    void VXStringEdit16Validate(const char* text, bool& accepted, TVXString& message);
    void VXSelection1SetParams();
    void VXSelection1ChangeData(bool initial);
    void VXSelection2SetParams();
    void VXSelection3SetParams();
    void VXSelection4SetParams();
    void VXButton1Click();
    void VXStringEdit13ChangeData(const char* text, bool initial);
    void VXStringEditDatumValidate(const char* text, bool& accepted, TVXString& message);
    void VXStringEdit7Validate(const char* text, bool& accepted, TVXString& message);
    void VXCheckBox4ChangeData(bool state, bool initial);
    void VXStringEdit19ChangeData(const char* text, bool initial);
    void VXButton2Click();
    void VXButton3Click();
    void VXGroupBox1ChangeData(int32_t value, bool initial);
    void VXGroupBox2ChangeData(int32_t value, bool initial);
    void VXDataSeq2AttachData();
    void VXDataSeq2SetColumns();
    void VXDataSeq2FillItems(TVXList* list);
    void VXDataSeq2UpdateItem(QTreeWidgetItem* item);
    void VXDataSeq2CreateItem(TVXList* list, TVXBasic* source, TVXBasic*& created);
    void VXDataSeq2CreateInterface(TVXBasic* data);
    void VXImageConvert(TVXImage* sender, QString& fileName);
    void VXImageGetPictureMatrix(TPictureMatrix* matrix);
    void VXImageImageEdit(TVXImage* sender);

    // VXPanel12
    TVXSelection* MetodikaSelection = nullptr;
    TVXStringEdit* VXStringEdit16 = nullptr; // "Číslo odhadu"
    TVXSelection* VXSelection1 = nullptr;    // "Typ nemovitosti"
    TVXSelection* VXSelection3 = nullptr;    // "Kategorie hodnoty"
    TVXLabel* VXLabel22 = nullptr;
    TVXSelection* VXSelection2 = nullptr; // "Typ stavby"
    TVXLabel* VXLabel18 = nullptr;
    TVXSelection* VXSelection4 = nullptr; // "Type of result"
    QLabel* Image1 = nullptr;
    // VXPanel1
    TVXStringEdit* VXStringEdit1 = nullptr; // "Ucel oceneni"
    TVXButton* VXButton1 = nullptr;
    TVXPopupMenu* VXPopupMenu1 = nullptr;
    TVXGroupBox* VXGroupBox3 = nullptr;      // "Ucel uveru"
    TVXStringEdit* VXStringEdit13 = nullptr; // "Datum započtení"
    TVXStringEdit* VXStringEdit7 = nullptr;  // "Datum vyhotovení"
    TVXCheckBox* VXCheckBox4 = nullptr;      // "Datum vyhotovení dtto"
    TVXStringEdit* VXStringEdit10 = nullptr; // "Nemovitost.Nazev"
    TVXCheckBox* VXCheckBox1 = nullptr;      // "SecondaryUser"
    // VXPanel8: the client
    QWidget* VXPanel8 = nullptr;
    TVXStringEdit *VXStringEdit24 = nullptr, *VXStringEdit22 = nullptr, *VXStringEdit21 = nullptr,
                  *VXStringEdit23 = nullptr, *VXStringEdit26 = nullptr, *VXStringEdit3 = nullptr,
                  *VXStringEdit4 = nullptr, *VXStringEdit17 = nullptr, *VXStringEdit18 = nullptr,
                  *VXStringEdit19 = nullptr, *VXStringEdit20 = nullptr, *VXStringEdit28 = nullptr,
                  *VXStringEdit2 = nullptr, *VXStringEdit5 = nullptr, *VXStringEdit6 = nullptr,
                  *VXStringEdit8 = nullptr;
    TVXButton* VXButton3 = nullptr; // "Načíst informace z kontaktního listu"
    TVXButton* VXButton2 = nullptr; // "Banka"
    // VXPanel5: the issuer of the contact sheet and the loan
    QWidget* VXPanel5 = nullptr;
    TVXStringEdit *VXStringEdit40 = nullptr, *VXStringEdit30 = nullptr, *VXStringEdit29 = nullptr,
                  *VXStringEdit42 = nullptr, *VXStringEdit43 = nullptr, *VXStringEdit45 = nullptr,
                  *VXStringEdit9 = nullptr;
    TVXLabel* CisloUveruLabel = nullptr;
    TVXLabel* CenaOdhaduLabel = nullptr;
    TVXLabel* KcLabel = nullptr;
    TVXDoubleEdit* VXDoubleEdit1 = nullptr; // "Cena odhadu"
    TVXCheckBox* VXCheckBox2 = nullptr;     // "Required vynos"
    TFAdresaFrame* FAdresaFrame1 = nullptr;
    // VXPanel2, VXPanel3
    QWidget* VXPanel2 = nullptr;
    TVXGroupBox* VXGroupBox2 = nullptr; // "Multi LV"
    QWidget* VXPanel3 = nullptr;
    TVXGroupBox* VXGroupBox1 = nullptr; // "Druh casti"
    TVXDataSeq* VXDataSeq2 = nullptr;
    // VXPanel10
    TVXImage* VXImage1 = nullptr; // "Titulní obrázek"
    TVXImage* VXImage2 = nullptr; // "Titulní obrázek 2"

private:
    TVXReview* Review() const;
    void FitHeight();
    void Refresh(std::initializer_list<TVXStringEdit*> edits);

    std::unique_ptr<SelItem[]> metodiky_;
};

// The section creator of "Titulní strana" of the savings-bank and chamber methodologies.
TVXFrame* CreateBankTitlePageFrame(TVXForm* owner, QWidget* parent);

// The estimate-number check: commercial and agricultural-land properties take up to 26
// characters; the others, from a state date of 1.1.2008 on, only digits. An empty state date or
// one that is no date counts as today. Empty message: accepted.
TVXString CheckBankEstimateNumber(uint16_t propertyType, const TVXString& stateDate, const TVXString& number);
// The date checks of the title page: empty or a date (format 0) from 1.1.2000 up to today, or up to
// 14 days ahead with ahead. Empty message: accepted.
TVXString CheckBankTitleDate(const TVXString& text, bool ahead);
