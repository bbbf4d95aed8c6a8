#pragma once
// The methodology catalogue: methodologies, their sections, the method descriptors of a section,
// valuation method entries, variants (object kinds) and the pages of the report window.
//
// Catalogue objects hold the builders' constant cp1250 texts by pointer and never copy or free them
// (the caption and data path of a page excepted). Every list keeps the order of appending, which is
// the display order and the search order: the first match wins. Only the catalogue registry owns
// catalogue objects; the lists of one catalogue object referring to others never own them.

#include "VXString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TVXConsistList;
class TVXDataClass;
class TVXDataClassObject;
class TVXForm;
class TVXFrame;
class TVXMethod;
class TVXReview;
class QWidget;
struct CalcInfo;
struct SelItem;

class TVXMReview;
class TVXMSection;
class TVXMethodDesc;
class TVXMMethod;
class TVXMVariant;

// One pair of an appraisal's list of excluded variants; a null Method stands for every method
// entry. An array of them ends with a pair whose Variant is null.
struct TDisabledVariantItem {
    TVXMVariant* Variant;
    TVXMMethod* Method;
};

// The image of a page or kind, as the builder loaded it from the program's graphics folder. The
// non-visual tier only keeps the bytes; the windows make their icons from them.
class TIcon {
public:
    TIcon() = default;
    // Reads the file; a missing or unreadable file leaves the icon empty.
    bool LoadFromFile(const TVXString& path);
    bool IsEmpty() const { return Bytes.empty(); }

    TVXString FileName;
    std::string Bytes;
};

// One page of the report window.
class TVXReviewInterfaceItem {
public:
    // Creates the page's frame inside the report window.
    using PageCreator = TVXFrame* (*)(TVXForm* owner, QWidget* parent);

    TVXReviewInterfaceItem();
    // The copy shares the source's icon and never frees it.
    TVXReviewInterfaceItem(const TVXReviewInterfaceItem& other);
    TVXReviewInterfaceItem& operator=(const TVXReviewInterfaceItem&) = delete;
    ~TVXReviewInterfaceItem();

    bool OwnsIcon() const { return ownsIcon_; }

    PageCreator Creator = nullptr;
    TVXString DataPath; // empty: the page edits the appraisal's whole record
    TVXString Caption;
    TIcon* Icon;
    uint32_t Id = 0;
    uint8_t Shown = 1;
    uint8_t Available = 1;
    int32_t FrameParam1 = -1;
    int32_t FrameParam2 = -1;

private:
    bool ownsIcon_ = true;
};

// One methodology.
class TVXMReview {
public:
    using ReportWindowCreator = TVXForm* (*)(TVXReview* review);
    // May create the summary record when *record is null; otherwise leaves the pointer alone.
    using TotalPriceProc = double (*)(TVXReview* review, TVXDataClassObject** record);
    using CheckProc = bool (*)(TVXReview* review, TVXConsistList& list);
    using GroupKeyProc = uint32_t (*)(TVXReview* review);
    using UpdateItemsProc = void (*)(TVXReview* review, uint32_t value);
    using ResectionProc = void (*)(TVXReview* review, TVXMReview* previous);
    using DisabledVariantsProc = const TDisabledVariantItem* (*)(uint32_t value);

    // Registers the methodology in the catalogue registry.
    TVXMReview(uint32_t id, const char* identifier, const char* title, const char* description,
               TotalPriceProc totalPrice, UpdateItemsProc updateItems);
    // Deletes the default records and the pages; neither the sections nor the texts.
    ~TVXMReview();
    TVXMReview(const TVXMReview&) = delete;
    TVXMReview& operator=(const TVXMReview&) = delete;

    // Byte for byte, case-sensitive; the first match or null.
    TVXMSection* FindSectionByIdentifier(const char* identifier) const;
    TVXMSection* FindSection(const char* gridKey) const;

    uint32_t Id;
    const char* Identifier;
    const char* Title;
    const char* Description;
    const char* ReportTemplate = nullptr;
    TVXDataClass* ReviewDataClass = nullptr;
    TVXDataClassObject* DefaultReviewData = nullptr; // owned
    TVXDataClass* StaticDataClass = nullptr;
    TVXDataClassObject* DefaultStaticData = nullptr; // owned
    ReportWindowCreator CreateReportWindow = nullptr;
    std::vector<TVXMSection*> Sections;
    std::vector<TVXReviewInterfaceItem*> InterfaceItems; // owned
    TotalPriceProc TotalPrice;
    CheckProc Check = nullptr;
    GroupKeyProc GroupKey = nullptr;
    UpdateItemsProc UpdateItems;
    ResectionProc Resection = nullptr;
    DisabledVariantsProc DisabledVariants = nullptr;
};

// A chapter of the valuation, with one object grid of the report window.
class TVXMSection {
public:
    TVXMSection(const char* identifier, const char* gridKey, const char* title, const char* title2);

    const char* Identifier;
    const char* Title;
    const char* Title2;
    const char* GridKey;
    std::vector<TVXMethodDesc*> MethodDescs;
};

// A group of a descriptor's variants, chosen by the methodology's group key.
class TVXMethodDescItem {
public:
    TVXMethodDescItem(uint32_t key, TVXMMethod* method) : Key(key), Method(method) {}

    uint32_t Key;
    TVXMMethod* Method;
    std::vector<TVXMVariant*> Variants;
};

// What the objects of a section can be valued as, by one method.
class TVXMethodDesc {
public:
    static constexpr uint8_t kNoDecree = 0xFF;

    TVXMethodDesc(const char* identifier, const char* title, const char* text);
    TVXMethodDesc(uint8_t vyhlaska, const char* identifier, const char* title, const char* text);
    ~TVXMethodDesc();
    TVXMethodDesc(const TVXMethodDesc&) = delete;
    TVXMethodDesc& operator=(const TVXMethodDesc&) = delete;

    // The variant with its kind name and legal text, at one position of the three lists.
    void AddItem(TVXMVariant* variant, const char* kindName, const char* legalText);
    // Fills the captions (legal texts) and short texts (kind names) of the table's rows in place,
    // by the position each row's code gives; headings keep their captions. A code outside the
    // kind-name list leaves its row as it is.
    void SetChoiceTable(SelItem* table);
    SelItem* GetChoiceTable() const { return ChoiceTable; }
    // The group whose key equals the methodology's group key for the appraisal, or null.
    TVXMethodDescItem* FindGroup(TVXReview* review) const;

    std::vector<const char*> KindNames;
    std::vector<const char*> LegalTexts;
    SelItem* ChoiceTable = nullptr;
    const char* Identifier;
    const char* Title;
    const char* Text; // null reads as an empty text
    uint8_t AlwaysUsed = 0;
    uint8_t Vyhlaska;
    TVXMMethod* Method = nullptr;
    std::vector<TVXMVariant*> Variants;
    std::vector<TVXMethodDescItem*> Items; // owned
};

// One valuation method entry: a price decree or a market method.
class TVXMMethod {
public:
    TVXMMethod(const char* name, uint16_t kind, const char* description);

    const char* Name;
    const char* Description;
    uint16_t Kind;
    std::vector<TVXMVariant*> Variants;
};

// One object kind valued one way.
class TVXMVariant {
public:
    // Adds findings about the method's input.
    using CheckProc = bool (*)(TVXMethod* method, TVXConsistList& list);
    // Creates the kind's editing frame, owned by the object window, and returns it.
    using FrameProc = TVXFrame* (*)(TVXMethod* method, TVXForm* objectWindow);
    // Computes the method into its result record; returns the price.
    using ComputeProc = double (*)(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
    // Converts the input when the method comes from the previous variant (null: none before).
    using ConvertProc = void (*)(TVXMethod* method, TVXMVariant* previous);

    // Registers the variant in the catalogue registry.
    TVXMVariant(const char* name, uint16_t kind, uint16_t icon, const char* title, const char* longTitle,
                const char* templateName, uint8_t variantNumber, TVXDataClass* inputClass,
                TVXDataClass* resultClass, CheckProc check, FrameProc createFrame, ComputeProc compute,
                uint8_t owned, ConvertProc convert);

    const char* Name;
    const char* Title;
    const char* LongTitle;
    const char* TemplateName;
    uint16_t Kind;
    uint16_t Icon;
    uint8_t VariantNumber;
    uint8_t Owned;
    TVXDataClass* InputClass;
    TVXDataClass* ResultClass;
    CheckProc Check;
    FrameProc CreateFrame;
    ComputeProc Compute;
    ConvertProc Convert;
};

// Answers of operations that later subsystems supply, for variants and methodologies built before
// them: a compute gives the not-given price, a check reports nothing and answers false, a frame
// operation creates nothing.
double VXComputeNotGiven(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
bool VXCheckNothing(TVXMethod* method, TVXConsistList& list);
TVXFrame* VXCreateNoFrame(TVXMethod* method, TVXForm* objectWindow);
