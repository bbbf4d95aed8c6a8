#pragma once
// Start images: a record of a class starts as the first record of that class started, copied, instead
// of item by item and through the class's init operation each time. Only classes whose init
// operation sets nothing but constant values (no program state, document, date or options) are
// copied; the others start as before.

class TVXDataClass;
class TVXDataObject;

// Declares that the init operation gives every record the same values, whenever and wherever it
// runs; the records it makes nested must be of such classes, or of classes without one.
void VXDeclareConstantInit(void (*init)(TVXDataObject* record));
// Whether new records start from images (on by default); off, every record runs its class's
// starting values and init operation. Tests compare the two.
bool VXUseStartImages(bool use);
// The class's rows change or the class goes away: images that hold a record of it are dropped.
void VXForgetStartImages(const TVXDataClass* dc);
