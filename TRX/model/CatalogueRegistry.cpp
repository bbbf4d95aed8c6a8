/*
 * Keeps the catalogue objects in five lists inside one heap object, which is reached through Slot
 * and made by Instance when first needed. The Add calls append a pointer to a list, and the Find
 * calls walk that list from the front until an element matches. Clear empties the lists and
 * deletes what the registry owns, while Destroy drops just the registry object, so Clear has to
 * run first if the elements are to be freed as well.
 */
#include "CatalogueRegistry.h"

#include "Catalogue.h"

#include <cstring>

bool VXSameText(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

// Returns the pointer by reference, so that Instance can fill it and Destroy can reset it. As a
// function static it is ready even for constructors that run before main.
TVXRegReviewHierarchy*& TVXRegReviewHierarchy::Slot() {
    static TVXRegReviewHierarchy* registry = nullptr;
    return registry;
}

TVXRegReviewHierarchy& TVXRegReviewHierarchy::Instance() {
    TVXRegReviewHierarchy*& slot = Slot();
    if (!slot) slot = new TVXRegReviewHierarchy;
    return *slot;
}

void TVXRegReviewHierarchy::Destroy() {
    delete Slot();
    // Without this reset the next Instance call would hand out the deleted object.
    Slot() = nullptr;
}

void TVXRegReviewHierarchy::AddReview(TVXMReview* review) {
    Instance().Reviews.push_back(review);
}
void TVXRegReviewHierarchy::AddSection(TVXMSection* section) {
    Instance().Sections.push_back(section);
}
void TVXRegReviewHierarchy::AddMethodDesc(TVXMethodDesc* desc) {
    Instance().MethodDescs.push_back(desc);
}
void TVXRegReviewHierarchy::AddMethod(TVXMMethod* method) {
    Instance().Methods.push_back(method);
}
void TVXRegReviewHierarchy::AddVariant(TVXMVariant* variant) {
    Instance().Variants.push_back(variant);
}

TVXMReview* TVXRegReviewHierarchy::FindReviewByIdentifier(const char* identifier) {
    for (TVXMReview* r : Instance().Reviews)
        if (VXSameText(r->Identifier, identifier)) return r;
    return nullptr;
}

TVXMReview* TVXRegReviewHierarchy::FindReview(uint32_t id) {
    for (TVXMReview* r : Instance().Reviews)
        if (r->Id == id) return r;
    return nullptr;
}

TVXMSection* TVXRegReviewHierarchy::FindSection(const char* identifier) {
    for (TVXMSection* s : Instance().Sections)
        if (VXSameText(s->Identifier, identifier)) return s;
    return nullptr;
}

TVXMethodDesc* TVXRegReviewHierarchy::FindMethodDesc(const char* identifier) {
    for (TVXMethodDesc* d : Instance().MethodDescs)
        if (VXSameText(d->Identifier, identifier)) return d;
    return nullptr;
}

TVXMVariant* TVXRegReviewHierarchy::FindVariant(const char* name) {
    for (TVXMVariant* v : Instance().Variants)
        if (VXSameText(v->Name, name)) return v;
    return nullptr;
}

uint32_t TVXRegReviewHierarchy::GetReviewCount() {
    return static_cast<uint32_t>(Instance().Reviews.size());
}

TVXMReview* TVXRegReviewHierarchy::GetReview(uint32_t position) {
    const auto& reviews = Instance().Reviews;
    // Positions count from zero: with three methodologies, 2 gives the last one and 3 gives null.
    return position < reviews.size() ? reviews[position] : nullptr;
}

void TVXRegReviewHierarchy::Clear() {
    TVXRegReviewHierarchy& r = Instance();
    while (!r.Reviews.empty()) {
        TVXMReview* review = r.Reviews.back();
        // The pointer leaves the list before the delete, so a destructor that searches the
        // registry cannot meet the object being destroyed.
        r.Reviews.pop_back();
        delete review;
    }
    while (!r.Sections.empty()) {
        TVXMSection* section = r.Sections.back();
        r.Sections.pop_back();
        delete section;
    }
    while (!r.MethodDescs.empty()) {
        TVXMethodDesc* desc = r.MethodDescs.back();
        r.MethodDescs.pop_back();
        delete desc;
    }
    while (!r.Methods.empty()) {
        TVXMMethod* method = r.Methods.back();
        r.Methods.pop_back();
        delete method;
    }
    while (!r.Variants.empty()) {
        TVXMVariant* variant = r.Variants.back();
        r.Variants.pop_back();
        if (variant->Owned == 1) delete variant;
    }
}
