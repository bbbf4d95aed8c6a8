#pragma once
// Whether a pointer still names an appraisal: for windows that may outlive the appraisal they show.

class TVXReview;

// True while the appraisal is constructed and not yet destroyed.
bool IsReviewAlive(const TVXReview* review);
