#pragma once
// What the valued-object kinds of every subsystem share to hook into the catalogue and into their
// appraisal: completing a registered kind, creating its frame through a hook, choice captions,
// the appraisal's own items and the accessory links.

#include "Catalogue.h"
#include "VyhlaskaCode.h"

#include <cstdint>
#include <vector>

class TVXForm;
class TVXFrame;
class TVXMethod;
class TVXString;
struct SelItem;

// A frame of the widget layer for the method, given the decree byte of its descriptor (bank flag
// included) for the object window.
using TFrameCreator = TVXFrame* (*)(TVXMethod* method, TVXForm* objectWindow, VyhlaskaCode decree);

// The caption of the code in the choice list; empty for a code without a row.
TVXString ChoiceCaption(int32_t code, const SelItem* table);

void SetReviewDouble(TVXMethod* method, const char* item, double value);
uint32_t ReviewDword(TVXMethod* method, const char* item);

// Gives every accessory object of the list the owner's part, appraisal and host; rows without an
// object are passed over.
void LinkAccessoryObjects(TVXMethod* method, const char* list = "Prislusenstvi objekty");

// Completes the registered kind of that name in place; a null check or compute keeps the declared.
void CompleteKind(const char* name, TVXMVariant::CheckProc check, TVXMVariant::FrameProc frame,
                  TVXMVariant::ComputeProc compute, TVXMVariant::ConvertProc convert);

// The frame of the hook, given the decree byte of the method's descriptor; none without a hook.
TVXFrame* CreateFrameThrough(TFrameCreator hook, TVXMethod* method, TVXForm* objectWindow);

// Whether the method's descriptor is one of the administrative income method's; fallback until
// that method hands its descriptors over.
bool IsVynosAdminMethod(const TVXMethod* method, bool fallback);
void SetVynosAdminDescriptors(std::vector<const TVXMethodDesc*> descriptors);
