#pragma once
// The message a test's SMTP server received, as a mail reader sees it: subject, copy, body and
// the attachments' names, one a line (read by Python's email package).

#include "TestUtils.h"

#include <string>

inline std::string JudgedMessage(const std::string& file) {
    return testutils::RunCommand(
        "python3 -c \"import sys,email,email.policy;"
        "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default);"
        "print(m['Subject']);print(m['Cc']);"
        "print(m.get_body(('plain',)).get_content().replace(chr(13),'').strip());"
        "[print(a.get_filename()) for a in m.iter_attachments()]\" '" +
        file + "'");
}
