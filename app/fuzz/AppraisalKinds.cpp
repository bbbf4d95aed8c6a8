/*
 * Repeats the valuation registrations of StartUp after setting up the library, the appraisal model
 * and the bank editions, then builds the catalogue from them.
 */
#include "AppraisalKinds.h"

#include "BankEditions.h"
#include "Budova.h"
#include "MarketMethodologies.h"
#include "ModelRegistration.h"
#include "Porosty.h"
#include "PorovAdmin.h"
#include "PorovTrh.h"
#include "Pozemky.h"
#include "PozemkyCM.h"
#include "PozemkyIM.h"
#include "PozemkyPM.h"
#include "PozemkySIM.h"
#include "PozemkyTP.h"
#include "Rybnik.h"
#include "Structures.h"
#include "VXBasic.h"
#include "VecnaThu.h"
#include "VynosAdmin.h"
#include "VynosTrh.h"

void RegisterAppraisalKinds() {
    VXLibraryInit();
    RegisterAppraisalModel();
    InstallBankEditions();
    // In the order of start-up: the valuation units' variants before the catalogue lists them.
    RegisterVecnaThuVariants();
    RegisterDecreeValuationKinds();
    RegisterVynosAdminClasses();
    RegisterPozemky();
    RegisterPozemkyPM();
    RegisterPozemkyTP();
    RegisterPozemkyIM();
    RegisterPozemkyCM();
    RegisterPozemkySIM();
    RegisterPorosty();
    RegisterRybnik();
    // StartUp installs the structure frames after this step; here the kinds alone are enough, as
    // no window will show them.
    RegisterStructureKinds();
    RegisterPorovAdminClasses();
    RegisterPorovTrhClasses();
    RegisterVynosTrhClasses();
    // Stays last, so that the kinds registered above are there to be listed.
    BuildMethodologyCatalogue();
}
