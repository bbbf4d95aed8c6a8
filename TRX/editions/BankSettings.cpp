/*
 * Supplies the bank's contact texts and composes recipients, client name and subject for mails to
 * it. BankMailbox chooses the source of the address by mode, and BankMailRecipients places that
 * address as recipient or as copy. The remaining texts are read from the review's client data.
 */
#include "BankSettings.h"

#include "Options.h"
#include "Review.h"
#include "VXDataObject.h"
#include "VXRegistry.h"

TVXString BankProductSetting(const char* name) {
    constexpr const char* kProductKey = "Software\\Vexor-Kyv\\TamvaronixZMOR";
    constexpr uint32_t kRead = 0x200;
    TVXRegistry reg;
    reg.SetAccess(kRead);
    // A key that cannot be opened gives an empty text, the same result as an unset value, so
    // callers cannot tell the two apart.
    if (!reg.OpenKey(HKEY_LOCAL_MACHINE, kProductKey, false)) return {};
    TVXString value;
    reg.ReadString(name, value, "");
    reg.CloseKey();
    return value;
}

TVXString BankMailbox() {
    if (IsInternalMode()) {
        TVXDataObject* program = GetOptions(OPT_PROGRAM);
        return program ? program->GetString("Email internal") : TVXString();
    }
    return BankProductSetting("BankEmail");
}

void BankMailRecipients(TVXReview* review, TVXString& to, TVXString& copy) {
    const TVXString client = review ? review->ReviewData.GetString("Kontakt.Email") : TVXString();
    // Both outputs are assigned in either branch, so nothing the caller left in them survives.
    if (client.IsEmpty()) {
        to = BankMailbox();
        copy = TVXString();
    } else {
        to = client;
        copy = BankMailbox();
    }
}

TVXString BankMailClient(TVXReview* review) {
    TVXString client;
    if (review) {
        TVXDataObject& data = review->ReviewData;
        client = data.GetString("Objednatel.Spolecnost");
        if (client.IsEmpty())
            client = data.GetString("Objednatel.Jmeno") + " " + data.GetString("Objednatel.Prijmeni");
    }
    return client;
}

TVXString BankMailSubject(TVXReview* review) {
    return BankMailClient(review) + " - SPZ a PDF soubor";
}
