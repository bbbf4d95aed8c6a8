#pragma once
// The whole catalogue as the program registers it at start-up, without its windows: every
// methodology with every object kind that its sections offer. Needs the lexicon server registered.

void RegisterAppraisalKinds();
