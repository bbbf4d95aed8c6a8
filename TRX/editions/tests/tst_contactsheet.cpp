// The contact sheet's form fields in the appraisal's record: all twenty, the income-method mark in
// its forms, and a sheet that lacks the issuer's fields.

#include "ContactSheet.h"

#include "DocxForms.h"
#include "ModelRegistration.h"
#include "ReviewData.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <string>

namespace {

// Writes small Word documents as XML text, has them parsed into form fields and checks what the
// import puts into the appraisal's record. Field and Box each make one form field, Sheet wraps the
// joined fields in a document and reads it, and the fixture's Fields strings together the text
// fields named in the ContactSheetFields table. Both tests append a VYNOS mark to that body, pass
// the parsed sheet to ApplyContactSheet and read the record back. Names and texts go into the XML
// unescaped, so they must hold no markup characters.
std::string Field(const std::string& name, const std::string& text) {
    return "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"" + name +
           "\"/><w:textInput/></w:ffData></w:fldChar></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
           "<w:r><w:t xml:space=\"preserve\">" +
           text + "</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

std::string Box(const std::string& name, bool checked) {
    return "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"" + name +
           "\"/><w:checkBox><w:default w:val=\"0\"/><w:checked w:val=\"" + (checked ? "1" : "0") +
           "\"/></w:checkBox></w:ffData></w:fldChar></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

TDocxFormFields Sheet(const std::string& body) {
    TDocxFormFields fields;
    QString error;
    const std::string xml =
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:body><w:p>" +
        body + "</w:p></w:body></w:document>";
    // EXPECT, because an ASSERT cannot be used in a function that returns a value. After a failed
    // read the test goes on with whatever fields holds.
    EXPECT_TRUE(fields.ReadDocumentXml(QByteArray::fromStdString(xml), error)) << error.toStdString();
    return fields;
}

class ContactSheet : public ::testing::Test {
protected:
    void SetUp() override {
        VXLibraryInit();
        RegisterAppraisalModel();
        review = std::make_unique<TVXDataClassObject>(DC_REVIEW_DATA());
        // Two values set in advance: the full sheet leaves the client's title alone but replaces
        // "Petr", and a sheet that stops early must leave "Petr" standing.
        review->GetDataObject("Objednatel")->SetString("Titul pred", "Ing.");
        review->GetDataObject("Kontakt")->SetString("Jmeno", "Petr");
    }
    std::string Text(const char* record, const char* item) {
        return VXToUtf8(review->GetDataObject(record)->GetString(item));
    }
    // Every field but VYNOS, each with a text of its own.
    static std::string Fields(bool withIssuer) {
        size_t count = 0;
        const TContactSheetField* fields = ContactSheetFields(count);
        std::string body;
        // Stops one short of the table's end, which relies on VYNOS being its last entry; the
        // tests append that mark themselves.
        for (size_t i = 0; i + 1 < count; ++i) {
            const std::string name = fields[i].Field;
            if (!withIssuer && name.rfind("KL_", 0) == 0) continue;
            body += Field(name, name == "KlientPrijmeni" ? "Nováková"
                                : name == "KlientPSC"    ? "110 00"
                                                         : "t" + name);
        }
        return body;
    }
    std::unique_ptr<TVXDataClassObject> review;
};

TEST_F(ContactSheet, AllFieldsFillClientIssuerAndTheIncomeMark) {
    TVXString missing;
    EXPECT_EQ(ApplyContactSheet(Sheet(Fields(true) + Box("VYNOS", true)), *review, missing), 20u);
    EXPECT_TRUE(missing.IsEmpty());
    EXPECT_EQ(Text("Objednatel", "Prijmeni"), "Nováková");
    EXPECT_EQ(Text("Objednatel", "PSC"), "110 00");
    EXPECT_EQ(Text("Objednatel", "Mesto"), "tKlientObec");
    EXPECT_EQ(Text("Objednatel", "Email"), "tKlientEmail");
    EXPECT_EQ(Text("Objednatel", "Titul pred"), "Ing.");
    EXPECT_EQ(Text("Kontakt", "Titul pred"), "tKL_TITUL");
    EXPECT_EQ(Text("Kontakt", "Jmeno"), "tKL_JMENO");
    EXPECT_EQ(Text("Kontakt", "Email"), "tKL_EMAIL");
    EXPECT_TRUE(review->GetBool("Required vynos"));

    // The cases share one record, which the first import left at true. The expected values
    // alternate from there, so a mark that had no effect would show.
    const struct {
        std::string vynos;
        bool required;
    } marks[] = {{Box("VYNOS", false), false},
                 {Field("VYNOS", "ano"), true},
                 {Field("VYNOS", ""), false},
                 {Box("VYNOS", true), true}};
    for (const auto& m : marks) {
        EXPECT_EQ(ApplyContactSheet(Sheet(Fields(true) + m.vynos), *review, missing), 20u);
        EXPECT_EQ(review->GetBool("Required vynos"), m.required) << m.vynos;
    }
}

TEST_F(ContactSheet, MissingFieldStopsTheImportThere) {
    // Starts as true while the sheet's box is unchecked, so a value still true at the end proves
    // that VYNOS, lying behind the missing field, was not applied.
    review->SetBool("Required vynos", true);
    TVXString missing;
    EXPECT_EQ(ApplyContactSheet(Sheet(Fields(false) + Box("VYNOS", false)), *review, missing), 13u);
    EXPECT_EQ(VXToUtf8(missing), "KL_TITUL");
    EXPECT_EQ(Text("Objednatel", "Jmeno"), "tKlientJmeno");
    EXPECT_EQ(Text("Kontakt", "Jmeno"), "Petr");
    EXPECT_TRUE(review->GetBool("Required vynos"));
}

} // namespace
