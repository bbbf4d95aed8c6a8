#pragma once
// The desktop's own mail client: its compose window opened with xdg-email, and the registry and
// environment helpers of the mail routing. Texts are cp1250 bytes.

#include "Registry.h"
#include "VXString.h"

#include <cstdint>

// attachments: full paths separated by ";". 0 when xdg-email ran and ended well; 2 when it cannot
// be found or started, or ended with a failure.
int32_t SendMailMAPI(const TVXString& recipients, const TVXString& copyRecipients, const TVXString& subject,
                     const TVXString& attachments, const TVXString& text);

// The string value, "" when the key or the value is missing; a leading "\" of keyPath is dropped.
TVXString ReadRegistryString(HKEY root, const TVXString& keyPath, const TVXString& valueName);

// "%NAME%" references replaced by the environment's values (unknown ones stay); at most 2048
// characters.
TVXString ExpandEnvironmentText(const TVXString& text);
