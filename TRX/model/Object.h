#pragma once
// TVXObject: one valued thing of an appraisal (a building, a plot, a growth). It lives in one
// section of the appraisal's methodology and carries one method per descriptor of that section in
// the bundle "Methods" of its record (DC_OBJECT); "Section id" ties it to its section in the file.
//
// Stream form: class version (u8, 0), ObjectFlag (u8), then the record.

#include "VXBasic.h"
#include "VXDataClassObject.h"

#include <cstdint>
#include <vector>

class TVXList;
class TVXMethod;
class TVXMethodDesc;
class TVXMSection;
class TVXMVariant;
class TVXReview;

class TVXObject : public TVXBasic {
    VX_DECLARE_CLASS(TVXObject)

    TVXObject();
    TVXObject(const TVXObject& other);
    TVXObject& operator=(const TVXObject&) = delete;
    // Calls the destruction hook first, while the object is still whole.
    ~TVXObject() override;

    // Called by every object's destructor; the window tier closes the object's windows there, so
    // that none outlives the records it edits. Unset: nothing.
    using TDestroyHook = void (*)(TVXObject* object);
    static TDestroyHook& DestroyHook();

    bool IsConsistent(TVXConsistList& list) override;
    void Write(TStream* stream) const override;
    void Read(TStream* stream) override;
    void BasicAssign(const TVXBasic* other) override;
    void* GetInternalData() override { return static_cast<TVXDataObject*>(&Data); }

    // After reading: finds the section again by "Section id" and rebuilds the methods for it. When
    // the methodology has no such section the methods and "Section id" stay as read, with no
    // section set, so that saving again loses nothing.
    void Relink(TVXReview* review);
    // Set, every relink rebuilds the methods, as putting the object into its section does; unset
    // (the default), an object stored as the rebuild would leave it is only linked. A check
    // compares the two roads by it.
    static bool& RebuildOnRelink();
    // The sum of the used methods' prices, rounded to cents.
    double GetPrice();
    void Assign(const TVXObject* source);
    // Rebuilds the methods: one per descriptor of the section. A null section leaves the methods
    // and "Section id" as they are and only unsets the section.
    void SetSection(TVXMSection* section);
    void SetMethodStatus(TVXMethodDesc* desc, uint8_t flag);
    // Replaces every method by one method of the descriptor.
    void SetMethodDesc(TVXMethodDesc* desc, TVXMVariant* variant);

    // The bundle "Methods" (null only for an object without record).
    TVXList* Methods();
    uint32_t MethodCount();
    TVXMethod* GetMethod(uint32_t index);

    TVXReview* Review = nullptr;
    TVXMethodDesc* MethodDesc = nullptr;
    TVXMSection* Section = nullptr;
    TVXDataClassObject Data;
    uint8_t ObjectFlag = 1;
    // The method of the object whose accessory this one is (a flat's, a unit's); null for an object
    // standing in the appraisal. Set by the checks that own the accessory, never stored or copied.
    TVXMethod* HostMethod = nullptr;

private:
    std::vector<TVXMethod*> TakeOldMethods();
    // Links the object to the section without rebuilding its methods when the rebuild would give
    // them back as they are; false (nothing changed) otherwise.
    bool LinkAsStored(TVXMSection* section);
};
