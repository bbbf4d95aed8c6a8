/*
 * Fills an appraisal record from a form by walking one fixed table that pairs each form field with
 * a target item. A target with a dot is a text inside a nested record, the one without is a Bool
 * of the record itself. The walk stops at the first form field or nested record it cannot find and
 * undoes nothing, so a failed run leaves the record partly filled. Success shows as an empty
 * missing name.
 */
#include "ContactSheet.h"

#include "DocxForms.h"
#include "VXDataObject.h"

#include <QString>

#include <cstring>

namespace {

const TContactSheetField kFields[] = {
    {"KlientJmeno", "Objednatel.Jmeno"},
    {"KlientPrijmeni", "Objednatel.Prijmeni"},
    {"KlientSpolecnost", "Objednatel.Spolecnost"},
    {"KlientUlice", "Objednatel.Ulice"},
    {"KlientCP", "Objednatel.CP"},
    {"KlientCO", "Objednatel.CO"},
    {"KlientObec", "Objednatel.Mesto"},
    {"KlientPSC", "Objednatel.PSC"},
    {"KlientICO", "Objednatel.ICO"},
    {"KlientDIC", "Objednatel.DIC"},
    {"KlientTelefon", "Objednatel.Telefon"},
    {"KlientFax", "Objednatel.Fax"},
    {"KlientEmail", "Objednatel.Email"},
    {"KL_TITUL", "Kontakt.Titul pred"},
    {"KL_JMENO", "Kontakt.Jmeno"},
    {"KL_PRIJMENI", "Kontakt.Prijmeni"},
    {"KL_TELEFON", "Kontakt.Telefon"},
    {"KL_FAX", "Kontakt.Fax"},
    {"KL_EMAIL", "Kontakt.Email"},
    {"VYNOS", "Required vynos"},
};

} // namespace

const TContactSheetField* ContactSheetFields(size_t& count) {
    count = std::size(kFields);
    return kFields;
}

size_t ApplyContactSheet(const TDocxFormFields& sheet, TVXDataObject& review, TVXString& missing) {
    size_t stored = 0;
    for (const TContactSheetField& f : kFields) {
        const TDocxFormField* field = sheet.Find(QString::fromLatin1(f.Field));
        if (!field) {
            missing = TVXString(f.Field);
            return stored;
        }
        // Has to be handled before the split below: this item has no dot, so strchr would give
        // null.
        if (std::strcmp(f.Item, "Required vynos") == 0) {
            // A box says it by its state, a text field by having a text.
            const bool required =
                field->Kind == TDocxFormField::ffCheckBox ? field->Checked : !field->Result.isEmpty();
            review.SetBool(f.Item, required);
        } else {
            // "Kontakt.Titul pred" splits into the record "Kontakt" and the item "Titul pred".
            const char* dot = std::strchr(f.Item, '.');
            const std::string record(f.Item, static_cast<size_t>(dot - f.Item));
            TVXDataObject* address = review.GetDataObject(record.c_str());
            if (!address) {
                // An absent nested record is reported under the form field's name too.
                missing = TVXString(f.Field);
                return stored;
            }
            address->SetString(dot + 1, Utf8ToVX(field->Result.toUtf8().constData()).c_str());
        }
        ++stored;
    }
    missing = TVXString();
    return stored;
}
