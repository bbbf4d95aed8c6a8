#pragma once
// TVXReview: the appraisal, a document that follows one methodology of the catalogue. It holds its
// own record (the report's data and the bundles "Objects" and "ObjectsF" of valued objects), the
// methodology's static record, its parts and its copies of the methodology's report pages.
//
// The .pos file: class version (u8, 0), the methodology identifier (u32 length and cp1250 bytes),
// the review record and the static record (record streams), the next part id (u32), the parts
// (list stream). A first byte 'P' marks a file of the older program, which the outside reader
// Tam3KReader converts first.

#include "Catalogue.h"
#include "VXDataClassObject.h"
#include "VXDocument.h"
#include "VXList.h"

#include <cstdint>
#include <vector>

struct ILexikon;
class TVXObject;
class TVXPart;

// The lexicon factory: a new lexicon object of the server, one counted reference for the caller. A
// server that cannot be created is reported with "Nelze nalézt lexikon měst a obcí. Program nebyl
// asi správně nainstalován." and raises EVXException without a text.
ILexikon* CreateLexiconObject();
// A new client of the lexicon server for a caller of its own, which releases it. A server that cannot
// be created raises EVXException with the COM error's text; nothing is shown.
ILexikon* CreateLexikonClient();

class TVXReview : public TVXDocument {
    VX_DECLARE_CLASS(TVXReview)

    // An empty appraisal, the target of Read.
    TVXReview();
    // A new appraisal of the methodology: its default records copied, fresh copies of its pages.
    explicit TVXReview(TVXMReview* methodology);
    // Member-wise: the parts copied deeply, the lexicon object shared.
    TVXReview(const TVXReview& other);
    ~TVXReview() override;

    bool IsConsistent(TVXConsistList& list) override;
    void Write(TStream* stream) const override;
    // Opens read-only (with the message "Soubor nelze načíst - " and the reason) when the records
    // after the methodology identifier cannot be read whole, so that a save cannot overwrite the
    // file with what little was read.
    void Read(TStream* stream) override;

    TVXString GetFileName() const override;
    TVXString GetExtension() const override;
    TVXString GetFilter() const override;
    TVXString GetTitle() const override;
    TVXString GetWindowCaption() const override;
    TVXForm* CreateDocWindow() override;

    void SetMethodology(TVXMReview* methodology);
    // The summary record that the methodology's total-price operation builds (the caller owns it),
    // or null.
    TVXDataClassObject* GetSummaryData();
    void UpdateInterfaceItems(uint32_t value);
    void AdaptObjectsToMethodology(TVXMReview* previous);
    TVXReviewInterfaceItem* FindInterfaceItem(uint32_t id) const;
    bool SetInterfaceItemFlag(uint32_t id, uint8_t flag);
    bool SetInterfaceItemIndexes(uint32_t id, int32_t first, int32_t second);
    // The "Name" of the first object of "Objects" with that "UID"; null for 0xFFFFFFFF or none.
    const TVXString* FindObjectByUID(uint32_t uid);

    void DisableVariant(TVXMVariant* variant, TVXMMethod* method);
    void EnableVariant(TVXMVariant* variant, TVXMMethod* method);
    bool IsVariantDisabled(TVXMVariant* variant, TVXMMethod* method) const;
    void SetDisabledVariants(const TDisabledVariantItem* items);

    bool IsPartKindSet();
    TVXPart* FindPart(uint32_t id) const;
    TVXString GetPartName(uint32_t id) const;

    // The municipality lexicon object, created by both constructors and kept until the appraisal
    // goes. A server that cannot be created is reported with "Nelze nalézt lexikon měst a obcí.
    // Program nebyl asi správně nainstalován." and raises EVXException without a text: the
    // appraisal is not constructed.
    ILexikon* GetLexicon();

    // The valued objects of a bundle of the review record ("Objects", "ObjectsF"); null when the
    // record has no such bundle.
    TVXList* GetObjects(const char* bundle = "Objects");

    std::vector<TDisabledVariantItem> DisabledVariants;
    TVXMReview* Methodology = nullptr;
    ILexikon* Lexicon = nullptr; // counted reference
    TVXDataClassObject ReviewData;
    TVXDataClassObject StaticData;
    uint32_t NextPartId = 0;
    TVXList Parts;
    std::vector<TVXReviewInterfaceItem*> InterfaceItems; // owned copies

private:
    void CreateLexicon();
    void CopyInterfaceItems();
    void ClearInterfaceItems();
    void ReadBody(TStream* stream);
    void RelinkAll();
};

// Where the older program's reader library is looked for; with a trailing '/'. The default is the
// program's library folder, "lib" beside the program's folder.
TVXString Tam3KReaderDir();
void SetTam3KReaderDir(const TVXString& dir);
