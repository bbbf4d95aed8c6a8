#pragma once
// The decree entries of the methodology catalogue: one method entry per price decree 1 to 13,
// listing the object kinds valued under it. Each is built and registered on its getter's first call.

#include <cstdint>

class TVXMMethod;

TVXMMethod* GetVyhlaska178Method();
TVXMMethod* GetVyhlaska295Method();
TVXMMethod* GetVyhlaska279Method();
TVXMMethod* GetVyhlaska127Method();
TVXMMethod* GetVyhlaska173Method();
TVXMMethod* GetVyhlaska338Method();
TVXMMethod* GetVyhlaska325Method();
TVXMMethod* GetVyhlaska540Method();
TVXMMethod* GetVyhlaska452Method();
TVXMMethod* GetVyhlaska640Method();
TVXMMethod* GetVyhlaska617Method();
TVXMMethod* GetVyhlaska76Method();
TVXMMethod* GetVyhlaska003Method();
// The entry of a decree code 1 to 13 (low 7 bits); null for any other code.
TVXMMethod* GetVyhlaskaMethod(uint8_t code);
// Forgets the built entries; the registry deletes them when it is emptied.
void ForgetVyhlaskaMethods();
