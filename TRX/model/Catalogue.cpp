#include "Catalogue.h"

#include "CatalogueRegistry.h"
#include "Review.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXFiles.h"
#include "VXPath.h"

#include <fstream>
#include <iterator>

// The path is remembered even when loading fails. Clearing the bytes before opening means a failed
// reload cannot leave the previous image behind. A file that opens but holds no bytes also gives
// false.
bool TIcon::LoadFromFile(const TVXString& path) {
    FileName = path;
    Bytes.clear();
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in) return false;
    Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !Bytes.empty();
}

TVXReviewInterfaceItem::TVXReviewInterfaceItem() : Icon(new TIcon) {}

// The source has to outlive the copy's use of Icon, since only the source deletes it. Every field
// is listed by hand: one added to the class but not here would silently get its default in copies.
TVXReviewInterfaceItem::TVXReviewInterfaceItem(const TVXReviewInterfaceItem& other)
    : Creator(other.Creator), DataPath(other.DataPath), Caption(other.Caption), Icon(other.Icon),
      Id(other.Id), Shown(other.Shown), Available(other.Available), FrameParam1(other.FrameParam1),
      FrameParam2(other.FrameParam2), ownsIcon_(false) {}

TVXReviewInterfaceItem::~TVXReviewInterfaceItem() {
    if (ownsIcon_) delete Icon;
}

TVXMReview::TVXMReview(uint32_t id, const char* identifier, const char* title, const char* description,
                       TotalPriceProc totalPrice, UpdateItemsProc updateItems)
    : Id(id), Identifier(identifier), Title(title), Description(description), TotalPrice(totalPrice),
      UpdateItems(updateItems) {
    TVXRegReviewHierarchy::AddReview(this);
}

TVXMReview::~TVXMReview() {
    delete DefaultReviewData;
    delete DefaultStaticData;
    for (TVXReviewInterfaceItem* item : InterfaceItems)
        delete item;
}

TVXMSection* TVXMReview::FindSectionByIdentifier(const char* identifier) const {
    for (TVXMSection* s : Sections)
        if (VXSameText(s->Identifier, identifier)) return s;
    return nullptr;
}

TVXMSection* TVXMReview::FindSection(const char* gridKey) const {
    for (TVXMSection* s : Sections)
        if (VXSameText(s->GridKey, gridKey)) return s;
    return nullptr;
}

// All four parameters are of the same type and gridKey comes second, unlike in the member order,
// so swapped arguments would compile and make the section unfindable by its key.
TVXMSection::TVXMSection(const char* identifier, const char* gridKey, const char* title, const char* title2)
    : Identifier(identifier), Title(title), Title2(title2), GridKey(gridKey) {
    TVXRegReviewHierarchy::AddSection(this);
}

// Delegates with kNoDecree (0xFF), so registration happens once, in the other constructor.
TVXMethodDesc::TVXMethodDesc(const char* identifier, const char* title, const char* text)
    : TVXMethodDesc(kNoDecree, identifier, title, text) {}

TVXMethodDesc::TVXMethodDesc(uint8_t vyhlaska, const char* identifier, const char* title, const char* text)
    : Identifier(identifier), Title(title), Text(text), Vyhlaska(vyhlaska) {
    TVXRegReviewHierarchy::AddMethodDesc(this);
}

TVXMethodDesc::~TVXMethodDesc() {
    // Counts from size down to 1 and uses i - 1, because an unsigned index could never fall below
    // zero to end the loop.
    for (size_t i = Items.size(); i > 0; --i)
        delete Items[i - 1];
}

void TVXMethodDesc::AddItem(TVXMVariant* variant, const char* kindName, const char* legalText) {
    Variants.push_back(variant);
    KindNames.push_back(kindName);
    LegalTexts.push_back(legalText);
}

// Call it after the AddItem calls, since kinds added later do not reach the rows. A row's code is
// an index into the lists: with three kinds, code 2 takes the third texts and code 3 leaves the
// row unchanged. The table must end with SEL_END, or the loop runs past it. Rows are overwritten
// in place, so a table given to two descriptors keeps the texts of the later call.
void TVXMethodDesc::SetChoiceTable(SelItem* table) {
    ChoiceTable = table;
    if (!table || KindNames.empty()) return;
    for (SelItem* row = table; row->value != SEL_END; ++row) {
        if (row->value == SEL_GROUP_BEGIN || row->value == SEL_GROUP_END) continue;
        if (row->value < 0 || static_cast<size_t>(row->value) >= KindNames.size()) continue;
        const size_t at = static_cast<size_t>(row->value);
        row->caption = at < LegalTexts.size() ? LegalTexts[at] : row->caption;
        row->shortText = KindNames[at];
    }
}

// A methodology without a GroupKey operation has no groups to choose from, so the result is null,
// as it is for an unmatched key. The key is computed once, before the search.
TVXMethodDescItem* TVXMethodDesc::FindGroup(TVXReview* review) const {
    if (Items.empty() || !review || !review->Methodology || !review->Methodology->GroupKey) return nullptr;
    const uint32_t key = review->Methodology->GroupKey(review);
    for (TVXMethodDescItem* item : Items)
        if (item->Key == key) return item;
    return nullptr;
}

TVXMMethod::TVXMMethod(const char* name, uint16_t kind, const char* description)
    : Name(name), Description(description), Kind(kind) {
    TVXRegReviewHierarchy::AddMethod(this);
}

TVXMVariant::TVXMVariant(const char* name, uint16_t kind, uint16_t icon, const char* title,
                         const char* longTitle, const char* templateName, uint8_t variantNumber,
                         TVXDataClass* inputClass, TVXDataClass* resultClass, CheckProc check,
                         FrameProc createFrame, ComputeProc compute, uint8_t owned, ConvertProc convert)
    : Name(name), Title(title), LongTitle(longTitle), TemplateName(templateName), Kind(kind), Icon(icon),
      VariantNumber(variantNumber), Owned(owned), InputClass(inputClass), ResultClass(resultClass),
      Check(check), CreateFrame(createFrame), Compute(compute), Convert(convert) {
    TVXRegReviewHierarchy::AddVariant(this);
}

// NaN compares unequal even to itself and carries through sums, so callers have to test for it
// explicitly and not with ==.
double VXComputeNotGiven(TVXMethod*, CalcInfo*, TVXDataClassObject*) {
    return NaN_Double();
}

bool VXCheckNothing(TVXMethod*, TVXConsistList&) {
    return false;
}

TVXFrame* VXCreateNoFrame(TVXMethod*, TVXForm*) {
    return nullptr;
}
