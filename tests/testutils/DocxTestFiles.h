#pragma once
// Small .docx documents for tests: text fields and check boxes of Word's legacy forms in
// "word/document.xml", zipped with libzip into the test's sandbox.

#include "TestUtils.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <string>
#include <utility>
#include <vector>

namespace docxtest {

inline const std::string kOpen =
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p>";
inline const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + kOpen;
inline const char* const kTail = "</w:p></w:body></w:document>";

inline std::string TextField(const std::string& name, const std::vector<std::string>& runs) {
    std::string s = "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"" + name +
                    "\"/><w:enabled/><w:textInput/></w:ffData></w:fldChar></w:r>"
                    "<w:r><w:instrText xml:space=\"preserve\"> FORMTEXT </w:instrText></w:r>"
                    "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>";
    for (const std::string& r : runs)
        s += "<w:r><w:t xml:space=\"preserve\">" + r + "</w:t></w:r>";
    return s + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

inline std::string CheckBox(const std::string& name, const std::string& inner) {
    return "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"" + name +
           "\"/><w:enabled/><w:checkBox><w:sizeAuto/>" + inner +
           "</w:checkBox></w:ffData></w:fldChar></w:r>"
           "<w:r><w:instrText> FORMCHECKBOX </w:instrText></w:r><w:r><w:fldChar "
           "w:fldCharType=\"end\"/></w:r>";
}

// A zip of the entries, written to a file of the sandbox.
inline std::string WriteZip(const std::string& name,
                            const std::vector<std::pair<std::string, std::string>>& entries) {
    // One folder for all: each case keeps its file until the cases are read.
    static const std::string dir = testutils::MakeTempDir("docx");
    const std::string path = dir + "/" + name;
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    EXPECT_NE(z, nullptr);
    if (!z) return path;
    for (const auto& [entry, bytes] : entries) {
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        EXPECT_GE(zip_file_add(z, entry.c_str(), src, ZIP_FL_OVERWRITE), 0);
    }
    EXPECT_EQ(zip_close(z), 0);
    return path;
}

inline std::string Docx(const std::string& name, const std::string& body) {
    return WriteZip(name, {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", kHead + body + kTail}});
}

} // namespace docxtest
