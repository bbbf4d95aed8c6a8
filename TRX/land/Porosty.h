#pragma once
// Permanent growths valued by a price decree (object kind 20): the five variants "Porosty 1" to
// "Porosty 5", one per generation of the decrees' growth paragraphs, with their check, frames and
// the conversion of the kinds when a valuation changes variant.

#include "MethodSupport.h"

#include <cstdint>
#include <functional>

class TVXConsistList;
class TVXDataObject;
class TVXForm;
class TVXFrame;
class TVXMethod;
class TVXMVariant;

// The growth frames come from the widget layer; an unset hook creates no frame. Each creator is
// given the decree byte of the method's descriptor, which it stores as the object window's frame
// parameter before it builds the frame. "Porosty 3" and "Porosty 4" share the third.
struct TPorostyFrameHooks {
    using Creator = TFrameCreator;
    Creator Porosty1 = nullptr;
    Creator Porosty2 = nullptr;
    Creator Porosty3 = nullptr;
    Creator Porosty4 = nullptr;
};
TPorostyFrameHooks& PorostyFrameHooks();

// Registers the growth records (once) and completes the five variants with the operations below;
// runs before the methodology catalogue is built, and a repeated call completes them again.
void RegisterPorosty();
// Gives the five variants back their declared operations; the records stay registered.
void UnregisterPorosty();

// Findings about the items of every list, the simplified forest valuation and the ownership share.
bool CheckPorosty(TVXMethod* method, TVXConsistList& list);

TVXFrame* CreatePorosty1Frame(TVXMethod* method, TVXForm* objectWindow);
TVXFrame* CreatePorosty2Frame(TVXMethod* method, TVXForm* objectWindow);
TVXFrame* CreatePorosty3Frame(TVXMethod* method, TVXForm* objectWindow);
TVXFrame* CreatePorosty4Frame(TVXMethod* method, TVXForm* objectWindow);

// The kind recodings between the variants' numberings, each (previous variant number, current
// variant number, code); the decree's tables by default.
struct TPorostyRecodings {
    std::function<int32_t(int32_t, int32_t, int32_t)> Ovocne;  // first fruit list
    std::function<int32_t(int32_t, int32_t, int32_t)> Ovocne2; // extensive orchards
    std::function<int32_t(int32_t, int32_t, int32_t)> Okrasne; // ornamental categories
};
const TPorostyRecodings& DecreePorostyRecodings();

// After a switch from the previous variant: recodes the fruit and ornamental kinds into the
// numbering of the current variant; every other list stays as it is.
void ConvertPorostyVariant(TVXMethod* method, TVXMVariant* previous);
void ConvertPorostyKinds(TVXDataObject& input, int32_t from, int32_t to, const TPorostyRecodings& recodings);
