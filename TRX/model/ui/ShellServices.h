#pragma once
// What the frames below the shell need of the main window: the report generator's text of
// records, a new text document, the commit of the edited control and the mail. The shell fills the
// slots at start-up (InstallShellServices); an unset slot means there is no main window to ask.

#include "VXString.h"

#include <cstdint>
#include <functional>
#include <vector>

class TVXDataObject;
class TVXRichText;

struct TShellServices {
    // The text of the named template with the records on the data stack (the first pushed first),
    // in the main window's hidden rich-text control, laid out as the report text is; null when the
    // template gave nothing, the generator is busy with another run or there is no main window.
    std::function<TVXRichText*(const char* templateName, const std::vector<TVXDataObject*>& records)>
        RecordsText;
    // The text as a new, unsaved text document whose window is registered, active and shown; false
    // when there is no main window to show it in.
    std::function<bool(TVXRichText* text)> ShowTextDocument;
    // The focused library control of the active window writes its edited value into its record.
    std::function<void()> CommitActiveEditor;
    // The message to the mail that the options choose (the compose window or the desktop's client);
    // attachments separated by ";". 0 when it was handed over, else the mail's result (1 to 26).
    std::function<int32_t(const TVXString& recipients, const TVXString& copyRecipients,
                          const TVXString& subject, const TVXString& attachments, const TVXString& text)>
        SendMail;
    // The reason text of a mail result.
    std::function<TVXString(int32_t result)> MailFailureReason;
};

TShellServices& ShellServices();
