// Processors without a hardware form of SHA-1 in this build.

#include "SHA1Blocks.h"

TSha1Blocks Sha1BlocksHardware() {
    return nullptr;
}
