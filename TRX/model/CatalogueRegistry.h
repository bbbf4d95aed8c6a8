#pragma once
// TVXRegReviewHierarchy: the one registry of the methodology catalogue. It lists every methodology,
// section, method descriptor, method entry and variant in the order of construction, so that
// appraisal files can name them by text. It owns all of them except the variants whose owned flag
// is 0 (static objects of the valuation units).

#include <cstdint>
#include <vector>

class TVXMReview;
class TVXMSection;
class TVXMethodDesc;
class TVXMMethod;
class TVXMVariant;

class TVXRegReviewHierarchy {
public:
    // The registry object of the run, made on first use (or by the model registration).
    static TVXRegReviewHierarchy& Instance();
    // Frees the registry's lists without deleting their elements; the next use makes a new one.
    static void Destroy();

    // Appended without a test for duplicates: the first one of a name is the one found.
    static void AddReview(TVXMReview* review);
    static void AddSection(TVXMSection* section);
    static void AddMethodDesc(TVXMethodDesc* desc);
    static void AddMethod(TVXMMethod* method);
    static void AddVariant(TVXMVariant* variant);

    // Texts compared byte for byte up to the first NUL; a null text finds nothing.
    static TVXMReview* FindReviewByIdentifier(const char* identifier);
    static TVXMReview* FindReview(uint32_t id);
    static TVXMSection* FindSection(const char* identifier);
    static TVXMethodDesc* FindMethodDesc(const char* identifier);
    static TVXMVariant* FindVariant(const char* name);

    static uint32_t GetReviewCount();
    static TVXMReview* GetReview(uint32_t position);

    // Deletes methodologies, sections, descriptors, method entries and the owned variants, each
    // list from its last element; afterwards every look-up finds nothing.
    static void Clear();

    std::vector<TVXMReview*> Reviews;
    std::vector<TVXMSection*> Sections;
    std::vector<TVXMethodDesc*> MethodDescs;
    std::vector<TVXMMethod*> Methods;
    std::vector<TVXMVariant*> Variants;

private:
    TVXRegReviewHierarchy() = default;
    static TVXRegReviewHierarchy*& Slot();
};

// Byte comparison of two NUL-terminated texts; a null side is never equal.
bool VXSameText(const char* a, const char* b);
