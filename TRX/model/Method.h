#pragma once
// TVXMethod: the valuation of one valued object by one method descriptor in one variant (object
// kind). It owns the input record that the variant's frame edits and the result record that the
// variant's compute operation fills (never stored).
//
// Stream form: class version (u8, 2), Used (u8), the descriptor's identifier and the variant's name
// (u32 length and bytes each), then the input record.

#include "VXBasic.h"
#include "VXDataClassObject.h"

#include <cstdint>
#include <vector>

class TVXMethodDesc;
class TVXMMethod;
class TVXMVariant;
class TVXObject;
class TVXReview;
struct CalcInfo;

class TVXMethod : public TVXBasic {
    VX_DECLARE_CLASS(TVXMethod)

    TVXMethod();
    explicit TVXMethod(TVXObject* object);
    // The input record copied, the result record empty, the links taken over.
    TVXMethod(const TVXMethod& other);
    TVXMethod& operator=(const TVXMethod&) = delete;
    ~TVXMethod() override = default;

    bool IsConsistent(TVXConsistList& list) override;
    void Write(TStream* stream) const override;
    void Read(TStream* stream) override;
    void BasicAssign(const TVXBasic* other) override;
    void* GetInternalData() override { return static_cast<TVXDataObject*>(&Input); }

    // Rebinds the result record to the variant's result class and runs the variant's compute.
    double Calculate(CalcInfo* info);
    // Calculations of every method since the program started: a test tells by it that nothing
    // was priced.
    static uint64_t Calculations();
    void SetVariant(TVXMVariant* variant);
    void SetDescriptor(TVXMethodDesc* desc);
    bool IsVariantAllowed(TVXMVariant* variant) const;
    TVXMVariant* MapVariant(TVXMVariant* variant) const;
    void TakeOverData(const std::vector<TVXMethod*>& oldMethods);

    // MethodEntry when set, else the descriptor's method entry; null when neither.
    TVXMMethod* GetMethodEntry() const;
    // The kind code of the method entry; 0xFFFF without one.
    uint16_t GetMethodKind() const;
    // The variants offered: those of the chosen group for a descriptor with groups, else the
    // descriptor's own.
    const std::vector<TVXMVariant*>* OfferedVariants() const;
    // The first offered variant not disabled for the method entry; the last when all are.
    TVXMVariant* FirstAllowedVariant() const;

    uint8_t Used = 1;
    TVXObject* Object = nullptr;
    TVXReview* Review = nullptr;
    TVXDataClassObject Input;
    TVXDataClassObject Result;
    TVXMVariant* Variant = nullptr;
    TVXMethodDesc* MethodDesc = nullptr;
    TVXMMethod* MethodEntry = nullptr;
};
