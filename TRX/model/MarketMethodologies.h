#pragma once
// The methodologies that value by market methods: the savings bank's, the appraisers' chamber's
// and the general methodology, and the build of the whole catalogue in its fixed order.

class TVXMReview;

TVXMReview* GetMethodologyMarvelna();
TVXMReview* GetMethodologyZmor();
TVXMReview* GetMethodologyObecna();

// The thirteen decree methodologies, then the general one, then the savings bank and the chamber
// (those two list the cost variant that the general methodology's build registers).
void BuildMethodologyCatalogue();

// Forgets every built methodology and entry, for a registry that was emptied (tests).
void ForgetMethodologyCatalogue();
