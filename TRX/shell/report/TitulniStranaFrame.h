#pragma once
// The title page of the decree and general methodologies: the parts of the report, the client, the
// report's numbers and dates, the methodology, the property's address with the municipality's
// location data from the lexicon, and the owners. Bound to the appraisal's own record.

#include "VXFrame.h"

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class QTreeWidgetItem;
class TFAdresaFrame;
class TVXBasic;
class TVXButton;
class TVXList;
class TVXReview;
class TVXCheckBox;
class TVXDataSeq;
class TVXGroupBox;
class TVXIntEdit;
class TVXLabel;
class TVXSelection;
class TVXStringEdit;
class TVXForm;
class TChoiceTable;
struct SelItem;

class TFTitulniStranaFrame : public TVXFrame {
public:
    explicit TFTitulniStranaFrame(TVXComponent* owner, QWidget* parent = nullptr);
    ~TFTitulniStranaFrame() override;

    // Hides the output type.
    void InitFrameParams(uint8_t param) override;

    // The expert journal's client choice: fills the target record and answers true on OK. While it
    // is unset, "Převzít z databáze" is disabled.
    using TClientChoice = std::function<bool(TVXDataObject* target)>;
    static TClientChoice& ClientChoiceHook();

    void ChangeMetodiku(uint32_t value, bool onLoad);
    void MetodikaSelectionResize();
    void MetodikaSelectionSetParams();
    void VXSelection7SetParams();
    void VXSelection10SetParams();
    void VXSelection1SetParams();
    void DatumValidate(const char* text, bool& valid, TVXString& message);
    void VXStringEdit20Validate(const char* text, bool& valid, TVXString& message);
    void VXStringEdit20ChangeData(const char* text, bool onLoad);
    void ObjednatelChangeData(bool onLoad);
    void VXStringEdit11ChangeData(TVXStringEdit* sender, const char* text, bool onLoad);
    void VXButton1Click();
    void VXGroupBox2ChangeData(int32_t value, bool onLoad);
    void VXDataSeq2AttachData();
    void VXDataSeq2SetColumns();
    void VXDataSeq2FillItems(TVXList* list);
    void VXDataSeq2UpdateItem(QTreeWidgetItem* item);
    void VXDataSeq2CreateItem(TVXList* list, TVXBasic* pattern, TVXBasic*& created);
    void VXDataSeq2CreateInterface(TVXBasic* data);
    void VXGroupBox1ChangeData(int32_t value, bool onLoad);
    void VXDataSeq1SetColumns();
    void VXDataSeq1FillItems(TVXList* list);
    void VXDataSeq1UpdateItem(QTreeWidgetItem* item);
    void VXDataSeq1CreateItem(TVXList* list, TVXBasic* pattern, TVXBasic*& created);
    void VXDataSeq1CreateInterface(TVXBasic* data);
    void VXDataSeq1CanDeleteItem(TVXBasic* data, bool& canDelete);
    void FAdresaFrame1VXStringEdit5ChangeData(const char* text, bool onLoad);

    // Parts
    TVXGroupBox* VXGroupBox2 = nullptr; // "Druh casti"
    TVXDataSeq* VXDataSeq2 = nullptr;
    // Client
    QWidget* ClientPanel = nullptr;
    TVXStringEdit* ClientEdits[10] = {};     // Titul pred … PSC in the order of kClientItems
    TVXStringEdit* VXStringEdit11 = nullptr; // "Objednatel.Mesto"
    TVXButton* VXButton1 = nullptr;
    // Report data
    TVXSelection* MetodikaSelection = nullptr;
    TVXLabel* VyhlaskaLabel = nullptr;
    TVXSelection* VXSelection7 = nullptr; // "Submetodika"
    TVXCheckBox* PosudekCheckBox = nullptr;
    TVXStringEdit* DatumZamereniEdit = nullptr;
    TVXStringEdit* DatumVyhotoveniEdit = nullptr;
    TVXStringEdit* VXStringEdit20 = nullptr; // "Datum započtení"
    TVXIntEdit* PocetVyhotoveniEdit = nullptr;
    TVXIntEdit* PocetPrilohEdit = nullptr;
    TVXLabel* TypVystupuLabel = nullptr;
    TVXSelection* VXSelection10 = nullptr; // "Typ výstupu"
    // Address
    TFAdresaFrame* FAdresaFrame1 = nullptr;
    // Owners
    TVXGroupBox* VXGroupBox1 = nullptr; // "Druh vlastnika"
    TVXDataSeq* VXDataSeq1 = nullptr;
    QWidget* OwnerPanel = nullptr;
    TVXStringEdit* OwnerEdits[10] = {};     // the ten name and address edits of the first owner
    TVXStringEdit* OwnerTownEdit = nullptr; // "Vlastnici.#0.Mesto", one of OwnerEdits
    TVXStringEdit* OwnerIcoEdit = nullptr;
    TVXSelection* VXSelection1 = nullptr; // "Vlastnici.#0.Forma VP"
    TVXIntEdit* Podil1Edit = nullptr;
    TVXIntEdit* Podil2Edit = nullptr;

private:
    TVXReview* Review() const;
    TVXDataObject* Data() const;
    TVXDataObject* FirstOwner() const;
    void CopyClientToOwner();
    void RefreshOwnerEdits();
    void RebuildSections();
    void FitHeight();

    std::unique_ptr<SelItem[]> metodiky_;
    std::unique_ptr<SelItem[]> vyhlasky_;
    std::unique_ptr<TChoiceTable> typVystupu_;
    std::unique_ptr<TChoiceTable> formaVP_;
};

// The frame factory of the section "Titulní strana".
TVXFrame* CreateTitulniStranaFrame(TVXForm* owner, QWidget* parent);
