#pragma once
// The decree of an appraisal and of a methodology of the catalogue. Neither sets the bank flag:
// that comes only from the decree byte of a method descriptor.

#include "VyhlaskaCode.h"

class TVXMReview;
class TVXReview;

// 129..144 as the methodology's numeric id give 1..16; anything else, and a null methodology, 19.
VyhlaskaCode MethodIdToVyhlaska(const TVXMReview* methodology);
// From the appraisal's methodology as MethodIdToVyhlaska; when that names no decree, from the Dword
// "Submetodika" of the appraisal's record (the decree methodology a bank, chamber or general
// appraisal follows); otherwise 19. A null appraisal gives 19.
VyhlaskaCode GetReviewVyhlaska(TVXReview* review);
