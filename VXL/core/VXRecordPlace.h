#pragma once
// Private to the record's own sources: the answer of a path resolution, the record's start from its
// class's start image and the places of its values. The first two are members of the record's
// private nested type, so that they reach the record's values without the record's header naming
// them.

#include "VXDataClassObject.h"

#include <cstdint>
#include <memory>
#include <vector>

struct TVXDataClassObject::Place {
    enum Kind : uint8_t { kNone, kValue, kObject, kClass, kForeign };
    Kind kind = kNone;
    TVXDataClassObject* record = nullptr; // holder of a value
    uint32_t position = 0;
    uint32_t element = 0;
    void* answer = nullptr; // the value's place, an object or a class
    uint8_t* flag = nullptr;
    uint8_t type = 0;                // answered type
    uint8_t valueType = 0;           // the value's own type
    TVXDataObject* target = nullptr; // resolution goes on in a data object of another kind
    const char* rest = nullptr;
    uint16_t index = VX_NO_INDEX;

    // Gives a record that has its class but no buffer its starting values and runs the class's init
    // operation, or copies both from the class's start image.
    static void Start(TVXDataClassObject& record);
    // Gives a record that has its class but no buffer the starting values and the init operation's
    // values, copied from the class's start image. False (nothing done) when the class has none;
    // the caller then starts the record item by item and runs the init operation itself.
    // nestedLater: the image's nested records are left out (their slots null) until FillNested.
    static bool StartFromImage(TVXDataClassObject& record, bool nestedLater = false);
    // The image's nested records where the record's slots are still null.
    static void FillNested(TVXDataClassObject& record);

    struct Image;
    static std::shared_ptr<const Image> Find(TVXDataClass* dc);
    static std::shared_ptr<const Image> Build(TVXDataClass* dc, std::vector<const TVXDataClass*>& classes);
    static bool Describe(const TVXDataClassObject& record, Image& image,
                         std::vector<const TVXDataClass*>& classes);
    static void Fill(TVXDataClassObject& record, const Image& image, bool nestedLater = false);
};

// The places of a value and its flag byte in the record's buffer, inline in each of the record's
// own sources (the reader and the registry form ask for them at every item).
inline uint8_t* TVXDataClassObject::ValueAt(uint32_t position, uint32_t element) {
    const TVXDataClass::Layout& lay = dataClass_->LayoutAt(position);
    return buffer_.data() + lay.valueOffset + size_t(element) * lay.width;
}

inline const uint8_t* TVXDataClassObject::ValueAt(uint32_t position, uint32_t element) const {
    const TVXDataClass::Layout& lay = dataClass_->LayoutAt(position);
    return buffer_.data() + lay.valueOffset + size_t(element) * lay.width;
}

inline uint8_t* TVXDataClassObject::FlagAt(uint32_t position, uint32_t element) {
    return buffer_.data() + dataClass_->LayoutAt(position).flagOffset + element;
}
