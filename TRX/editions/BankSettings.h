#pragma once
// The banks' texts that an installation sets as machine settings of the product key (addresses,
// contacts); empty when unset. And the addresses and subjects of the mails to the bank.

#include "VXString.h"

class TVXReview;

TVXString BankProductSetting(const char* name);

// The bank's mailbox: the installation's setting "BankEmail" of the product key, or in
// internal-estimate mode the "Program" option "Email internal".
TVXString BankMailbox();
// Recipient and copy recipient: the bank alone while "Kontakt.Email" is empty, else the client
// with the bank in copy.
void BankMailRecipients(TVXReview* review, TVXString& to, TVXString& copy);
// The client as the subjects of the bank's mails name it: the firm, else first name and surname.
TVXString BankMailClient(TVXReview* review);
TVXString BankMailSubject(TVXReview* review);
