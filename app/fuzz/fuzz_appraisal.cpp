// Feeds arbitrary bytes to the appraisal's reader, as opening a .pos file does, with the whole
// catalogue registered: the bytes must open (read-only with a message when they are damaged past
// the methodology's identifier) or be refused with EVXException; an appraisal that opened must
// write itself again and that copy open.

#include "AppraisalKinds.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXException.h"
#include "VXMessageBox.h"
#include "VXStream.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

int messages = 0;

void Open(TMemoryStream& stream, std::unique_ptr<TVXReview>& review) {
    review = std::make_unique<TVXReview>();
    try {
        review->Read(&stream);
    } catch (const EVXException&) {
        review.reset();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        VXLibraryInit();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterAppraisalKinds();
        SetMessageBoxHook([](const TVXString&, const TVXString&, uint32_t) {
            ++messages;
            return IDOK;
        });
        return true;
    }();
    (void)ready;
    TMemoryStream stream;
    if (size > 0) stream.WriteBuffer(data, static_cast<int64_t>(size));
    stream.SetPosition(0);
    messages = 0;
    std::unique_ptr<TVXReview> review;
    Open(stream, review);
    if (!review) return 0;
    // Two messages at most: the older program's file and the damage found.
    if (messages > 2) std::abort();
    if (review->ReadOnly) return 0;
    TMemoryStream copy;
    try {
        review->Write(&copy);
    } catch (const EVXException&) {
        std::abort();
    }
    copy.SetPosition(0);
    std::unique_ptr<TVXReview> again;
    Open(copy, again);
    if (!again || again->ReadOnly) std::abort();
    return 0;
}
