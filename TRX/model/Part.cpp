/*
 * Gives a property part its record and "Id", and stores it as a version byte followed by the
 * record. A part made for reading starts with an empty record, which Read fills and then checks.
 * The constructor chosen decides whether a copy takes a new "Id" or keeps the old one.
 */
#include "Part.h"

#include "ModelRegistration.h"
#include "Review.h"
#include "VXException.h"
#include "VXStoredObjects.h"

#include <cstring>

VX_IMPLEMENT_CLASS(TVXPart)

namespace {
constexpr uint8_t kPartVersion = 0;
} // namespace

TVXPart::TVXPart() {
    // Made for a stream's read: the record takes its class and values from the stream.
    if (vxstored::MadeForReading(class_desc)) return;
    if (TVXDataClass* dc = DC_PART()) Data.SetDataClass(dc);
}

TVXPart::TVXPart(TVXReview* review) : TVXPart() {
    Review = review;
    if (review) Data.SetDword("Id", review->NextPartId++);
}

TVXPart::TVXPart(const TVXPart& other) : TVXBasic(other), Review(other.Review), Data(other.Data) {
    if (Review) Data.SetDword("Id", Review->NextPartId++);
}

// The counter of the new appraisal is not advanced here, so it has to lie beyond the copied ids
// already, or a later part would repeat one.
TVXPart::TVXPart(const TVXPart& other, TVXReview* review)
    : TVXBasic(other), Review(review), Data(other.Data) {}

bool TVXPart::IsConsistent(TVXConsistList&) {
    return false;
}

void TVXPart::Write(TStream* stream) const {
    vxstored::WriteU8(stream, kPartVersion);
    if (Data.IsEmpty()) throw EVXException("Část posudku bez záznamu nelze uložit."_vx);
    Data.Write(stream);
}

void TVXPart::Read(TStream* stream) {
    if (vxstored::ReadU8(stream) > kPartVersion) throw EVXException("chybná verze třídy TVXPart"_vx);
    Data.Read(stream);
    const TVXDataClass* dc = Data.GetDataClass();
    // The class is compared by name; a stored class without a name counts as an empty text and is
    // refused.
    if (!dc || !DC_PART() || std::strcmp(dc->GetName() ? dc->GetName() : "", DC_PART()->GetName()) != 0)
        vxstored::ThrowCorrupt("část posudku nemá záznam své třídy.");
}
