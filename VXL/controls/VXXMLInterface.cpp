/*
 * Turns a tree of data objects into an indented XML text and derives a matching XML Schema or DTD
 * from the data classes. The three exports walk the rows of a class in order, share one filter for
 * the rows to write, and send names and texts through the same conversions, so the document and
 * its descriptions agree while the settings stay the same. Output goes to the stream in output_ at
 * the indent in depth_; both are member state, so one exporter runs one export at a time. Results
 * are built in memory and reach the target file as the last step.
 */
#include "VXXMLInterface.h"

#include "Cp1250.h"
#include "SHA1.h"
#include "VXBasic.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXExpression.h"
#include "VXFile.h"
#include "VXList.h"
#include "VXNumberText.h"
#include "VXStream.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// One slot for the process, shared by the setter and the getter below; it holds null until a
// converter is installed.
TVXRichPlainText& RichPlainTextSlot() {
    static TVXRichPlainText convert = nullptr;
    return convert;
}

// The words allowed in the "type" attribute, written to the schema as the enumeration DCTypes. A
// new type word in InitializeXMLItem has to be added here too, or the document no longer
// validates. WriteTypes walks the table up to the closing null.
const char* const kDCTypes[] = {"DT_BOOL",        "DT_BYTE",      "DT_WORD",       "DT_DWORD",  "DT_INT8",
                                "DT_INT16",       "DT_INT32",     "DT_DOUBLE",     "DT_STRING", "DT_TEXT",
                                "DT_RICH_STRING", "DT_RICH_TEXT", "DT_EXPRESSION", "DT_FILE",   "DT_LIST",
                                "DT_DATA_OBJECT", "DT_BINARY",    nullptr};

// XML 1.0 (fifth edition) name characters; the colon is left out because element names carry no
// namespace prefix.
bool IsNameStart(char32_t c) {
    // The ranges stop at U+FFFD because the characters tested here come from single cp1250 bytes.
    // The gaps at 0xD7 and 0xF7 are the multiplication and division signs, which XML does not
    // allow in names.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || c == 0x200C || c == 0x200D || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD);
}

// Digits, hyphen and dot are fine inside a name but not as its first character, which is why
// XMLElement tests the first character separately.
bool IsNameChar(char32_t c) {
    return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040;
}

// A number in the fixed notation with two decimals after rounding to 15 significant digits; numbers
// of more than 15 integer digits in the exponent notation.
TVXString FormatFixed2(double v) {
    // Taking the digits of the absolute value as text lets the rounding below work in decimal.
    // 2.675 gives the digits 267500000000000, so the third decimal is a true 5 and the result is
    // 2.68, whatever the binary value is.
    const std::string scientific = VXScientificText(std::fabs(v), 14);
    const char* buf = scientific.c_str();
    const char* e = std::strchr(buf, 'e');
    const int exp10 = std::atoi(e + 1);
    if (exp10 >= 15) {
        TVXString s;
        s.PrintF("%.14E", v);
        return s;
    }
    std::string digits;
    // Copies digits and nothing else, which drops the separator whether it is a dot or a comma.
    for (const char* p = buf; p < e; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    int point = exp10 + 1; // digits before the decimal point
    // Values below 1 get leading zeros so that one digit stands before the point. For 0.005 the
    // exponent is -3 and point is -2; three zeros go in front, giving 0005..., and point becomes
    // 1.
    if (point < 1) {
        digits.insert(0, static_cast<size_t>(1 - point), '0');
        point = 1;
    }
    // The rounding step reads the third decimal at index point + 2. The 15 digits reach that far
    // up to 12 integer digits; from 13 on, zeros have to be appended.
    while (digits.size() < static_cast<size_t>(point) + 3)
        digits += '0';
    const bool up = digits[point + 2] >= '5';
    digits.resize(point + 2);
    // Rounds half away from zero, as the sign is added later. The carry runs leftwards through the
    // nines: 9.999 is cut to 999, turns into 000, gets a 1 in front, and point moves from 1 to 2,
    // giving 10.00.
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i < 0) {
            digits.insert(0, 1, '1');
            ++point;
        } else {
            ++digits[i];
        }
    }
    size_t lead = 0;
    while (lead + 1 < static_cast<size_t>(point) && digits[lead] == '0')
        ++lead;
    std::string out = digits.substr(lead, point - lead) + "." + digits.substr(point);
    // The sign is set after rounding, so that -0.004 comes out as 0.00 and not as -0.00.
    if (v < 0 && out.find_first_not_of("0.") != std::string::npos) out.insert(0, 1, '-');
    return TVXString(out);
}

// NaN and the infinities are handled first, because FormatFixed2 depends on finding an exponent in
// the text. The spellings NaN, INF and -INF are those of xs:double, the type the schema gives
// these values.
TVXString FormatDouble(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    AnsiString s = FormatFixed2(v);
    // The exponent notation comes from printf-style formatting, where the decimal separator can
    // follow the locale; XML needs the dot.
    TVXXMLExport::ReformatValue(s);
    return TVXString(s);
}

// long long holds the full range of both int32_t and uint32_t, so one helper serves the signed and
// the unsigned integer rows.
TVXString Decimal(long long v) {
    TVXString s;
    s.PrintF("%lld", v);
    return s;
}

const char* TrueFalse(bool b) {
    return b ? "true" : "false";
}

// Hex report of the SHA-1 over the file contents. A null file, one without a stream and one of
// zero length give an empty text rather than the digest of no data.
TVXString FileDigest(const TVXFile* file) {
    if (!file) return {};
    TMemoryStream* contents = file->GetFile();
    if (!contents || contents->GetSize() == 0) return {};
    CSHA1 sha;
    sha.Update(contents->Memory(), static_cast<uint32_t>(contents->GetSize()));
    // Final has to come between the last Update and ReportHash, since it pads the data and
    // completes the hash.
    sha.Final();
    char report[80] = "";
    sha.ReportHash(report, 0);
    return TVXString(report);
}

} // namespace

// Replaces the converter for every exporter in the process. Passing null returns to the initial
// state, where InitializeXMLItem writes rich values as empty texts.
void SetXMLRichPlainText(TVXRichPlainText convert) {
    RichPlainTextSlot() = convert;
}
TVXRichPlainText XMLRichPlainText() {
    return RichPlainTextSlot();
}

TVXXMLExport::TVXXMLExport() = default;
TVXXMLExport::~TVXXMLExport() = default;

// The one place that ties a flavour to its encoding. Declaration, XMLElement and XMLString ask
// here, so the announced encoding and the converted bytes cannot drift apart.
bool TVXXMLExport::IsUtf8() const {
    return XMLFormat == xmlFormatFennik || XMLFormat == xmlFormatNoChangeUTF8;
}

// Row filter shared by the document, the schema and the DTD. SaveAll must have the same value for
// a document and its description, or rows without the persist flag appear in one and not in the
// other. A null row counts as not written.
bool TVXXMLExport::IsWritten(const DataItem* row) const {
    return row && (SaveAll || row->persist);
}

TVXString TVXXMLExport::Declaration() const {
    return TVXString("<?xml version=\"1.0\" encoding=\"") + (IsUtf8() ? "utf-8" : "windows-1250") + "\"?>";
}

// A null stream swallows the text. Since output_ is set just for the length of an export, the
// document writers produce nothing when called outside one.
void TVXXMLExport::Put(TStream* stream, const char* text) {
    if (stream) stream->WriteBuffer(text, static_cast<int64_t>(std::strlen(text)));
}

void TVXXMLExport::Line(TStream* stream, int32_t indent, const TVXString& text) {
    WritePreliminarySpace(stream, indent);
    Put(stream, text);
    Put(stream, "\r\n");
}

void TVXXMLExport::WritePreliminarySpace(TStream* stream, int32_t count) {
    // Also keeps a negative count from turning into a huge size in the cast below.
    if (count <= 0) return;
    const std::string blanks(static_cast<size_t>(count), ' ');
    Put(stream, blanks.c_str());
}

void TVXXMLExport::ReformatValue(AnsiString& value) {
    const size_t comma = value.find(',');
    if (comma != AnsiString::npos) value[comma] = '.';
}

// Builds a legal element name from a cp1250 row or class name. In the Fennik flavour spaces vanish
// and the next letter is capitalised, so "order no" becomes "OrderNo"; the other flavours give
// "order_no". A character not allowed in names becomes an underscore, "a/b" giving "a_b".
TVXString TVXXMLExport::XMLElement(const char* text) const {
    TVXString source(text ? text : "");
    if (XMLFormat == xmlFormatFennik) source.ToANSI();
    std::string name;
    bool upper = true;
    for (uint32_t i = 0; i < source.Length(); ++i) {
        char c = source[i];
        if (c == ' ') {
            if (XMLFormat == xmlFormatFennik) {
                upper = true;
                continue;
            }
            c = '_';
        } else if (XMLFormat == xmlFormatFennik && upper) {
            c = ToUpper(c);
        }
        upper = false;
        // The cast to unsigned char keeps letters from 0x80 up as table positions; a plain signed
        // char would make them negative.
        const char32_t u = Cp1250ToUnicode(static_cast<unsigned char>(c));
        if (!IsNameChar(u)) c = '_';
        name += c;
    }
    // A name must not be empty or begin with a digit, hyphen or dot: "2nd" becomes "_2nd" and an
    // empty text becomes "_".
    if (name.empty() || !IsNameStart(Cp1250ToUnicode(static_cast<unsigned char>(name[0]))))
        name.insert(0, 1, '_');
    TVXString result(name);
    // Converted last, because the loop above treats one byte as one character, which holds for
    // cp1250 but not for UTF-8.
    if (IsUtf8()) result.ToUTF8();
    return result;
}

// Makes a cp1250 text fit for both element content and attribute values, which is why quotes and
// apostrophes are escaped as well. Null gives an empty text. Escape a text once: a second pass
// would escape the ampersands of the first.
TVXString TVXXMLExport::XMLString(const char* text) const {
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        // Unsigned, so that accented letters from 0x80 up pass the test against 0x20 below; as
        // negative values they would be dropped.
        const auto c = static_cast<unsigned char>(*p);
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            // XML 1.0 forbids control characters below 0x20 other than tab, line feed and carriage
            // return, even in escaped form, so they are left out.
            if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += static_cast<char>(c);
        }
    }
    TVXString result(out);
    if (IsUtf8()) result.ToUTF8();
    return result;
}

// Ownership moves to the caller, so a second call returns null. A file export or a failed one
// leaves a result not yet taken in place.
std::unique_ptr<TMemoryStream> TVXXMLExport::TakeResultStream() {
    return std::move(result_);
}

// The first type of a name wins and later ones are ignored, so a handler may register the same
// type for several rows. WriteXSDObject empties the list when it starts, so types have to be added
// during the schema export, from OnExportXSDElement.
void TVXXMLExport::AddXSDType(const XSDType& type) {
    for (const XSDType& t : types_)
        if (t.Name == type.Name) return;
    types_.push_back(type);
}

// Returns the name to put into XSDItem::Type, for example "DT_Colour" for "Colour". The item table
// is kept as a pointer, not copied, and must live until WriteTypes has run.
TVXString TVXXMLExport::AddXSDTypeAlt(const TVXString& name, const TVXString& base, const SelItem* items) {
    XSDType type;
    type.Name = TVXString("DT_") + name;
    type.Base = base;
    type.Items = items;
    AddXSDType(type);
    return type.Name;
}

// ---- XML document

bool TVXXMLExport::ExportToXML(TVXDataClassObject* object) {
    depth_ = 0;
    output_ = nullptr;
    auto stream = std::make_unique<TMemoryStream>();
    const bool toFile = XMLOutput != xmlOutputStream;
    // A file target without a name counts as success, with nothing written.
    if (toFile && XMLFileName.IsEmpty()) return true;
    try {
        output_ = stream.get();
        Line(output_, 0, Declaration());
        if (!ExternalDTD.IsEmpty())
            Line(output_, 0, TVXString("<!DOCTYPE ") + RootElement + " SYSTEM \"" + ExternalDTD + "\" >");
        WriteDataObject(object, RootElement, false);
        // Cleared before the buffer is saved or handed over, so the member does not point to a
        // stream the exporter no longer controls.
        output_ = nullptr;
        if (toFile)
            SaveBytesReplacing(XMLFileName, stream->Memory(), static_cast<size_t>(stream->GetSize()));
        else {
            // Rewound so that whoever takes the stream reads from the start of the document.
            stream->SetPosition(0);
            result_ = std::move(stream);
        }
        return true;
    } catch (const std::exception&) {
        output_ = nullptr;
        return false;
    }
}

// Writes one leaf on one line. The value and the attributes go out as they are, so
// InitializeXMLItem escapes them beforehand and an OnExportItem handler that changes them must do
// the same with XMLString.
void TVXXMLExport::WriteXMLItem(const XMLItem& item) {
    TVXString tag = TVXString("<") + item.Name;
    // A handler can change AttrCount, so it is held to the four slots of the array.
    const int32_t count = item.AttrCount < 0 ? 0 : (item.AttrCount > 4 ? 4 : item.AttrCount);
    for (int32_t i = 0; i < count; ++i)
        tag += TVXString(" ") + item.Attributes[i].Name + "=\"" + item.Attributes[i].Value + "\"";
    tag += ">";
    Line(output_, depth_, tag + item.Value + "</" + item.Name + ">");
}

// Writes a record and, through InitializeXMLItem, the records and lists below it. A null object
// writes nothing and raises no event. List entries are written without attributes, as the schema
// declares none for them.
void TVXXMLExport::WriteDataObject(TVXDataClassObject* object, const TVXString& name, bool noAttributes) {
    if (!object) return;
    TVXDataClass* dc = object->GetDataClass();
    XMLItem item;
    item.Name = XMLElement(name);
    item.DataName = name;
    if (!noAttributes) {
        item.AttrCount = 2;
        item.Attributes[0] = {"type", "DT_DATA_OBJECT"};
        item.Attributes[1] = {"class", XMLString(dc ? dc->GetName() : "")};
    }
    bool exportIt = true;
    // Raised before anything is written, so a refusal drops the whole subtree, and a changed name
    // shows up in both the start and the end tag. DataName gives the handler the unconverted name.
    if (OnExportItem) OnExportItem(this, item, object, exportIt);
    if (!exportIt) return;

    TVXString start = TVXString("<") + item.Name;
    for (int32_t i = 0; i < item.AttrCount && i < 4; ++i)
        start += TVXString(" ") + item.Attributes[i].Name + "=\"" + item.Attributes[i].Value + "\"";
    Line(output_, depth_, start + ">");
    ++depth_;
    const uint32_t n = dc ? dc->GetCount() : 0;
    for (uint32_t i = 0; i < n; ++i) {
        const DataItem* row = dc->GetItem(i);
        if (!IsWritten(row)) continue;
        XMLItem leaf;
        // False means that the row was a list or a nested record, which has already written itself
        // and raised its own event.
        if (!InitializeXMLItem(leaf, row, object)) continue;
        bool exportLeaf = true;
        if (OnExportItem) OnExportItem(this, leaf, object, exportLeaf);
        if (exportLeaf) WriteXMLItem(leaf);
    }
    --depth_;
    Line(output_, depth_, TVXString("</") + item.Name + ">");
}

// A null list still writes an empty element, because the schema gives list elements no minOccurs
// and so requires them. The event gets a null object here.
void TVXXMLExport::WriteList(TVXList* list, const TVXString& name, TVXDataClass* elementClass) {
    XMLItem item;
    item.Name = XMLElement(name);
    item.DataName = name;
    item.AttrCount = 2;
    item.Attributes[0] = {"type", "DT_LIST"};
    item.Attributes[1] = {"class", XMLString(elementClass ? elementClass->GetName() : "")};
    bool exportIt = true;
    if (OnExportItem) OnExportItem(this, item, nullptr, exportIt);
    if (!exportIt) return;

    TVXString start = TVXString("<") + item.Name;
    for (int32_t i = 0; i < item.AttrCount && i < 4; ++i)
        start += TVXString(" ") + item.Attributes[i].Name + "=\"" + item.Attributes[i].Value + "\"";
    Line(output_, depth_, start + ">");
    ++depth_;
    const uint32_t n = list ? list->Count() : 0;
    // GetItem takes a 16-bit index; without the upper limit, index 65536 would wrap to 0 and the
    // entries would repeat.
    for (uint32_t i = 0; i < n && i < 65535; ++i) {
        auto* entry = dynamic_cast<TVXDataClassObject*>(list->GetItem(static_cast<uint16_t>(i)));
        if (!entry) continue;
        TVXDataClass* dc = entry->GetDataClass();
        // The entry is named after its own class rather than elementClass; the schema names the
        // entry after the declared class.
        WriteDataObject(entry, dc ? dc->GetName() : "", true);
    }
    --depth_;
    Line(output_, depth_, TVXString("</") + item.Name + ">");
}

// Fills a leaf from its row and returns true, or writes a list or nested record straight to the
// output and returns false. The attributes set here have to match those in InitializeXSDItem,
// where they are declared as required.
bool TVXXMLExport::InitializeXMLItem(XMLItem& item, const DataItem* row, TVXDataClassObject* object) {
    const char* path = row->name;
    item.Name = XMLElement(path);
    item.DataName = path;
    item.AttrCount = 1;
    item.Attributes[0].Name = "type";
    // Appends without a bounds check. The fullest cases, double and file, use three of the four
    // slots, which leaves one for a handler.
    auto nan = [&item](bool isNaN) { item.Attributes[item.AttrCount++] = {"is_NaN", TrueFalse(isNaN)}; };
    switch (row->type) {
    case dtBool:
        item.Attributes[0].Value = "DT_BOOL";
        item.Value = object->GetBool(path) ? "1" : "0";
        break;
    case dtByte: {
        const uint8_t v = object->GetByte(path);
        item.Attributes[0].Value = "DT_BYTE";
        // One limit value per integer type stands for "no value": the highest for unsigned types,
        // the lowest for signed ones. The number is still written, so a byte of 255 gives is_NaN
        // "true" and the content 255.
        nan(v == 255);
        item.Value = Decimal(v);
        break;
    }
    case dtWord: {
        const uint16_t v = object->GetWord(path);
        item.Attributes[0].Value = "DT_WORD";
        nan(v == 65535);
        item.Value = Decimal(v);
        break;
    }
    case dtDword: {
        const uint32_t v = object->GetDword(path);
        item.Attributes[0].Value = "DT_DWORD";
        nan(v == 4294967295u);
        item.Value = Decimal(v);
        break;
    }
    case dtInt8: {
        const int8_t v = object->GetInt8(path);
        item.Attributes[0].Value = "DT_INT8";
        nan(v == -128);
        item.Value = Decimal(v);
        break;
    }
    case dtInt16: {
        const int16_t v = object->GetInt16(path);
        item.Attributes[0].Value = "DT_INT16";
        nan(v == -32768);
        item.Value = Decimal(v);
        break;
    }
    case dtInt32: {
        const int32_t v = object->GetInt32(path);
        item.Attributes[0].Value = "DT_INT32";
        nan(v == INT32_MIN);
        item.Value = Decimal(v);
        break;
    }
    case dtDouble: {
        const double v = object->GetDouble(path);
        item.Attributes[0].Value = "DT_DOUBLE";
        // Has to follow the number of decimals that FormatFixed2 produces.
        item.Attributes[item.AttrCount++] = {"dec_places", "2"};
        nan(std::isnan(v));
        item.Value = FormatDouble(v);
        break;
    }
    case dtString:
        item.Attributes[0].Value = "DT_STRING";
        item.Value = XMLString(object->GetString(path));
        break;
    case dtRichString:
    case dtRichText: {
        TWPRtfStorage* storage =
            row->type == dtRichString ? object->GetRichString(path) : object->GetRichText(path);
        TVXString plain;
        // Without an installed converter, or without a stored text, plain stays empty and the
        // element is still written.
        if (storage && XMLRichPlainText()) plain = XMLRichPlainText()(*storage);
        if (row->type == dtRichString) {
            item.Attributes[0].Value = "DT_STRING";
            item.Value = XMLString(plain);
        } else {
            item.Attributes[0].Value = "DT_TEXT";
            // The text starts on a line of its own. The trailing blanks put the end tag under the
            // start tag when the text ends with a line break.
            item.Value = TVXString("\r\n") + XMLString(plain) + std::string(static_cast<size_t>(depth_), ' ');
        }
        break;
    }
    case dtExpression: {
        const TVXExpression& expr = object->GetExpression(path);
        item.Attributes[0].Value = "DT_EXPRESSION";
        // The attribute carries the result at the time of the export, the content the formula
        // itself.
        item.Attributes[item.AttrCount++] = {"value", FormatDouble(expr.Evaluate())};
        // Escaped like every text, so that a comparison or a cp1250 letter keeps the document sound.
        item.Value = XMLString(expr);
        break;
    }
    case dtList:
        WriteList(object->GetList(path), path, row->sub.DataClass());
        return false;
    case dtDataObject:
        // A nested record that was never made writes no element.
        WriteDataObject(dynamic_cast<TVXDataClassObject*>(object->GetDataObject(path)), path, false);
        return false;
    case dtFile: {
        const TVXFile* file = object->GetFile(path);
        item.Attributes[0].Value = "DT_FILE";
        // The file contents stay out of the document; the digest identifies them and the element
        // holds the file name.
        item.Attributes[item.AttrCount++] = {"sha1", FileDigest(file)};
        item.Attributes[item.AttrCount++] = {"encode", "Base64"};
        item.Value = XMLString(file ? file->GetName() : TVXString());
        break;
    }
    // Types without a case keep an empty type and an empty value, but the element is written, as
    // the function returns true.
    default:
        break;
    }
    return true;
}

// ---- Schema

bool TVXXMLExport::ExportToXSD(TVXDataClass* dataClass) {
    depth_ = 1;
    try {
        TMemoryStream elements;
        // The elements go to a buffer of their own first, because handlers may register types
        // during this walk, and the types are placed ahead of the elements in the file. It also
        // writes the closing schema tag; the opening one follows below.
        WriteXSDObject(&elements, dataClass, RootElement, false);
        // Checked after the walk, so Types() is filled even when the missing file name makes the
        // export return false.
        if (XSDFileName.IsEmpty()) return false;
        TMemoryStream file;
        output_ = &file;
        Line(output_, 0, Declaration());
        Line(output_, 0, "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">");
        Line(output_, 0, "");
        WriteTypes();
        file.WriteBuffer(elements.Memory(), elements.GetSize());
        output_ = nullptr;
        SaveBytesReplacing(XSDFileName, file.Memory(), static_cast<size_t>(file.GetSize()));
        return true;
    } catch (const std::exception&) {
        output_ = nullptr;
        return false;
    }
}

void TVXXMLExport::WriteXSDObject(TStream* stream, TVXDataClass* dataClass, const TVXString& name, bool) {
    types_.clear();
    XSDType dcTypes;
    dcTypes.Name = "DCTypes";
    dcTypes.Base = "xs:string";
    dcTypes.Values = kDCTypes;
    // Registered first, so a handler cannot replace it with another type of the same name.
    AddXSDType(dcTypes);

    // The root is described as a record item of the class; it carries the attributes the document
    // gives its root.
    DataItem root{name.c_str(), dtDataObject, dataClass, 0, 0, 1, nullptr};
    XSDItem item;
    item.Name = XMLElement(name);
    item.Item = &root;
    item.AttrCount = 2;
    item.Attributes[0] = {"type", "DCTypes"};
    item.Attributes[1] = {"class", "xs:string"};
    // Called directly, so OnExportXSDElement is not raised for the root.
    WriteXSDElement(stream, item);
    Line(stream, 0, "</xs:schema>");
}

void TVXXMLExport::WriteAttribute(TStream* stream, const XSDAttribute& attribute) {
    // Indent 0, because the caller has already written the blanks for this line.
    Line(stream, 0,
         TVXString("<xs:attribute name=\"") + attribute.Name + "\" use=\"required\" type=\"" +
             attribute.Type + "\"/>");
}

// Writes an element with its complexType and recurses into records and lists. The walk follows
// classes, not data, so it needs a class tree of finite depth. item.Type is used just for plain
// values.
void TVXXMLExport::WriteXSDElement(TStream* stream, const XSDItem& item) {
    // Kept in a local because the recursion reads its indent from depth_, which is raised for the
    // children and put back afterwards.
    const int32_t d = depth_;
    TVXString start = TVXString("<xs:element name=\"") + item.Name + "\"";
    if (!item.MinOccurs.IsEmpty()) start += TVXString(" minOccurs=\"") + item.MinOccurs + "\"";
    if (!item.MaxOccurs.IsEmpty()) start += TVXString(" maxOccurs=\"") + item.MaxOccurs + "\"";
    Line(stream, d, start + ">");
    Line(stream, d + 1, "<xs:complexType>");
    const int32_t count = item.AttrCount < 0 ? 0 : (item.AttrCount > 4 ? 4 : item.AttrCount);
    // Called after the sequence, or inside the extension for plain values, since XML Schema
    // accepts attributes in a complex type only at those places.
    auto attributes = [&](int32_t indent) {
        for (int32_t i = 0; i < count; ++i) {
            WritePreliminarySpace(stream, indent);
            WriteAttribute(stream, item.Attributes[i]);
        }
    };
    const uint8_t type = item.Item ? item.Item->type : 0;
    TVXDataClass* sub = item.Item ? item.Item->sub.DataClass() : nullptr;
    if (type == dtDataObject) {
        Line(stream, d + 2, "<xs:sequence>");
        depth_ = d + 3;
        const uint32_t n = sub ? sub->GetCount() : 0;
        for (uint32_t i = 0; i < n; ++i) {
            const DataItem* row = sub->GetItem(i);
            if (!IsWritten(row)) continue;
            XSDItem child;
            InitializeXSDItem(child, row);
            bool exportIt = true;
            if (OnExportXSDElement) OnExportXSDElement(this, child, exportIt);
            // A child refused by the handler is left out with its whole subtree; OnExportItem has
            // to refuse the same row for the document to validate.
            if (exportIt) WriteXSDElement(stream, child);
        }
        depth_ = d;
        Line(stream, d + 2, "</xs:sequence>");
        attributes(d + 2);
    } else if (type == dtList) {
        Line(stream, d + 2, "<xs:sequence>");
        if (sub) {
            // Describes a list entry as a record of the element class. Its AttrCount stays 0,
            // matching the entries WriteList writes without attributes.
            DataItem entry{sub->GetName(), dtDataObject, sub, 0, 0, 1, nullptr};
            XSDItem child;
            child.Name = XMLElement(sub->GetName());
            child.MinOccurs = "0";
            child.MaxOccurs = "unbounded";
            child.Item = &entry;
            depth_ = d + 3;
            WriteXSDElement(stream, child);
            depth_ = d;
        }
        Line(stream, d + 2, "</xs:sequence>");
        attributes(d + 2);
    } else {
        Line(stream, d + 2, "<xs:simpleContent>");
        Line(stream, d + 3, TVXString("<xs:extension base=\"") + item.Type + "\">");
        attributes(d + 4);
        Line(stream, d + 3, "</xs:extension>");
        Line(stream, d + 2, "</xs:simpleContent>");
    }
    Line(stream, d + 1, "</xs:complexType>");
    Line(stream, d, "</xs:element>");
}

// Counterpart of InitializeXMLItem: the XML Schema type must accept what is written there, and
// each attribute here is declared as required.
void TVXXMLExport::InitializeXSDItem(XSDItem& item, const DataItem* row) {
    item.Name = XMLElement(row->name);
    item.Item = row;
    item.AttrCount = 1;
    item.Attributes[0] = {"type", "DCTypes"};
    auto add = [&item](const char* name, const char* type) {
        item.Attributes[item.AttrCount++] = {name, type};
    };
    switch (row->type) {
    case dtBool:
        item.Type = "xs:boolean";
        break;
    case dtByte:
        item.Type = "xs:unsignedByte";
        add("is_NaN", "xs:boolean");
        break;
    case dtWord:
        item.Type = "xs:unsignedShort";
        add("is_NaN", "xs:boolean");
        break;
    case dtDword:
        item.Type = "xs:unsignedInt";
        add("is_NaN", "xs:boolean");
        break;
    case dtInt8:
        item.Type = "xs:byte";
        add("is_NaN", "xs:boolean");
        break;
    case dtInt16:
        item.Type = "xs:short";
        add("is_NaN", "xs:boolean");
        break;
    case dtInt32:
        item.Type = "xs:int";
        add("is_NaN", "xs:boolean");
        break;
    case dtDouble:
        item.Type = "xs:double";
        add("dec_places", "xs:byte");
        add("is_NaN", "xs:boolean");
        break;
    case dtString:
    case dtRichString:
    case dtRichText:
        item.Type = "xs:string";
        break;
    case dtExpression:
        item.Type = "xs:string";
        add("value", "xs:double");
        break;
    case dtList:
        add("class", "xs:string");
        break;
    case dtDataObject:
        // A record item that holds no record writes no element.
        item.MinOccurs = "0";
        add("class", "xs:string");
        break;
    case dtFile:
        item.Type = "xs:string";
        add("sha1", "xs:string");
        add("encode", "xs:string");
        break;
    default:
        // The document writes these with an empty type and no content.
        item.Type = "xs:string";
        // An empty text is not among the DCTypes values, so the attribute is declared as a free
        // string.
        item.Attributes[0].Type = "xs:string";
        break;
    }
}

// Writes the registered types in order of registration. Values takes precedence over Items; a type
// with neither becomes a bare restriction that accepts what its base accepts.
void TVXXMLExport::WriteTypes() {
    const int32_t d = 1;
    for (const XSDType& type : types_) {
        Line(output_, d, TVXString("<xs:simpleType name=\"") + type.Name + "\">");
        Line(output_, d + 1, TVXString("<xs:restriction base=\"") + type.Base + "\">");
        if (type.Values) {
            for (const char* const* v = type.Values; *v; ++v)
                Line(output_, d + 2, TVXString("<xs:enumeration value=\"") + XMLString(*v) + "\"/>");
        } else if (type.Items) {
            for (const SelItem* row = type.Items; row->value != SEL_END; ++row) {
                // Group markers are part of the item table but are not offered as values.
                if (row->value == SEL_GROUP_BEGIN || row->value == SEL_GROUP_END) continue;
                Line(output_, d + 2, TVXString("<xs:enumeration value=\"") + Decimal(row->value) + "\">");
                // The number is the enumeration value; the short text, or the caption when that is
                // null or empty, explains it in the documentation.
                const char* text = row->shortText && *row->shortText ? row->shortText : row->caption;
                Line(output_, d + 3,
                     TVXString("<xs:annotation><xs:documentation>") + XMLString(text) +
                         "</xs:documentation></xs:annotation>");
                Line(output_, d + 2, "</xs:enumeration>");
            }
        }
        Line(output_, d + 1, "</xs:restriction>");
        Line(output_, d, "</xs:simpleType>");
        Line(output_, 0, "");
    }
}

// ---- DTD

bool TVXXMLExport::CreateDTD(const TVXString& fileName, TVXDataClass* dataClass) {
    try {
        TMemoryStream file;
        output_ = &file;
        CreateOneElementDefinition(dataClass, RootElement);
        output_ = nullptr;
        SaveBytesReplacing(fileName, file.Memory(), static_cast<size_t>(file.GetSize()));
        return true;
    } catch (const std::exception&) {
        output_ = nullptr;
        return false;
    }
}

// Writes the content model of a class, then recurses into its records and lists. Rows "id" and
// "name" of a class give "(id, name)"; the comma fixes the order, which is the row order
// WriteDataObject follows. As in the schema, the class tree must be finite.
void TVXXMLExport::CreateOneElementDefinition(TVXDataClass* dataClass, const TVXString& name) {
    std::vector<const DataItem*> rows;
    const uint32_t n = dataClass ? dataClass->GetCount() : 0;
    for (uint32_t i = 0; i < n; ++i)
        if (IsWritten(dataClass->GetItem(i))) rows.push_back(dataClass->GetItem(i));
    TVXString line = TVXString("<!ELEMENT ") + XMLElement(name) + " (";
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i) line += ", ";
        line += XMLElement(rows[i]->name);
    }
    Line(output_, 0, line + ")>");
    for (const DataItem* row : rows) {
        if (row->type == dtDataObject) {
            CreateOneElementDefinition(row->sub.DataClass(), row->name);
        } else if (row->type == dtList) {
            TVXDataClass* element = row->sub.DataClass();
            const char* elementName = element ? element->GetName() : "";
            Line(output_, 0,
                 TVXString("<!ELEMENT ") + XMLElement(row->name) + " (" + XMLElement(elementName) + "*)>");
            CreateOneElementDefinition(element, elementName);
        }
    }
}
