#pragma once
// The thirteen decree methodologies, one per price decree from 178/1994 to 3/2008. Each getter
// builds and registers its methodology on the first call and returns the same one afterwards.

#include <cstdint>

class TVXMReview;

TVXMReview* GetMethodologyVyhlaska178();
TVXMReview* GetMethodologyVyhlaska295();
TVXMReview* GetMethodologyVyhlaska279();
TVXMReview* GetMethodologyVyhlaska127();
TVXMReview* GetMethodologyVyhlaska173();
TVXMReview* GetMethodologyVyhlaska338();
TVXMReview* GetMethodologyVyhlaska325();
TVXMReview* GetMethodologyVyhlaska540();
TVXMReview* GetMethodologyVyhlaska452();
TVXMReview* GetMethodologyVyhlaska640();
TVXMReview* GetMethodologyVyhlaska617();
TVXMReview* GetMethodologyVyhlaska76();
TVXMReview* GetMethodologyVyhlaska003();
// The methodology of a decree code 1 to 13; null for any other code.
TVXMReview* GetDecreeMethodology(uint8_t code);

// Forgets the built methodologies and decree entries, for a registry that was emptied (tests).
void ForgetDecreeMethodologies();
