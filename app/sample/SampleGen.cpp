// Writes the sample appraisal that a first run opens: trx_samplegen <file.pos>. Runs at build time
// with TRX_ROOT set to a folder of its own, where the built lexicon server is registered.

#include "ModelRegistration.h"
#include "Review.h"
#include "SampleAppraisal.h"
#include "VXBasic.h"
#include "VXException.h"
#include "VXString.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file.pos>\n", argv[0]);
        return 2;
    }
    try {
        VXLibraryInit();
        RegisterAppraisalModel();
        const std::unique_ptr<TVXReview> review(MakeSampleAppraisal());
        SaveSampleAppraisal(*review, Utf8ToVX(argv[1]));
    } catch (const EVXException& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], VXToUtf8(e.Message()).c_str());
        return 1;
    }
    return 0;
}
