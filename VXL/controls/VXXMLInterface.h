#pragma once
// TVXXMLExport: writes a tree of records as an XML document and describes a data class as an XML
// Schema or a DTD. Element names and texts follow the chosen flavour (encoding and name style).

#include "VXString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TStream;
class TMemoryStream;
class TVXDataClass;
class TVXDataClassObject;
class TVXList;
class TWPRtfStorage;
struct DataItem;
struct SelItem;

enum eXMLFormat : uint8_t {
    xmlFormatGarvTec = 0,
    xmlFormatFennik = 1,
    xmlFormatNoChange1250 = 2,
    xmlFormatNoChangeUTF8 = 3,
};

enum eXMLOutput : uint8_t {
    xmlOutputFile = 0,
    xmlOutputStream = 1,
};

struct XMLAttribute {
    TVXString Name;
    TVXString Value;
};

struct XMLItem {
    TVXString Name;
    TVXString Value;
    TVXString DataName;
    int32_t AttrCount = 0;
    XMLAttribute Attributes[4];
};

struct XSDAttribute {
    TVXString Name;
    TVXString Type;
};

struct XSDItem {
    TVXString Name;
    TVXString Type;
    TVXString MaxOccurs;
    TVXString MinOccurs;
    const DataItem* Item = nullptr;
    int32_t AttrCount = 0;
    XSDAttribute Attributes[4];
};

struct XSDType {
    TVXString Name;
    TVXString Base;
    const char* const* Values = nullptr; // null-terminated, or null
    const SelItem* Items = nullptr;      // ended by SEL_END, or null
};

// The plain text (cp1250) of a stored rich text. The rich-text layer installs it; until then rich
// values are exported as empty texts.
using TVXRichPlainText = TVXString (*)(const TWPRtfStorage& storage);
void SetXMLRichPlainText(TVXRichPlainText convert);
TVXRichPlainText XMLRichPlainText();

class TVXXMLExport {
public:
    using ExportItemEvent =
        std::function<void(TVXXMLExport* sender, XMLItem& item, TVXDataClassObject* object, bool& exportIt)>;
    using ExportXSDElementEvent = std::function<void(TVXXMLExport* sender, XSDItem& item, bool& exportIt)>;

    TVXXMLExport();
    ~TVXXMLExport();
    TVXXMLExport(const TVXXMLExport&) = delete;
    TVXXMLExport& operator=(const TVXXMLExport&) = delete;

    bool SaveAll = false;
    eXMLFormat XMLFormat = xmlFormatGarvTec;
    eXMLOutput XMLOutput = xmlOutputFile;
    TVXString XMLFileName;
    TVXString XSDFileName;
    TVXString RootElement;
    TVXString ExternalDTD;
    ExportItemEvent OnExportItem;
    ExportXSDElementEvent OnExportXSDElement;

    // False when writing failed; a file target then keeps its previous contents.
    bool ExportToXML(TVXDataClassObject* object);
    bool ExportToXSD(TVXDataClass* dataClass);
    bool CreateDTD(const TVXString& fileName, TVXDataClass* dataClass);

    void AddXSDType(const XSDType& type);
    TVXString AddXSDTypeAlt(const TVXString& name, const TVXString& base, const SelItem* items);
    const std::vector<XSDType>& Types() const { return types_; }

    TVXString XMLElement(const char* text) const;
    TVXString XMLElement(const TVXString& text) const { return XMLElement(text.c_str()); }
    TVXString XMLString(const char* text) const;
    TVXString XMLString(const TVXString& text) const { return XMLString(text.c_str()); }
    static void ReformatValue(AnsiString& value);

    // The document of the last stream export, handed to the caller (null when there is none).
    std::unique_ptr<TMemoryStream> TakeResultStream();

    // The writers, at the current depth.
    void WriteDataObject(TVXDataClassObject* object, const TVXString& name, bool noAttributes);
    void WriteList(TVXList* list, const TVXString& name, TVXDataClass* elementClass);
    void WriteXMLItem(const XMLItem& item);
    bool InitializeXMLItem(XMLItem& item, const DataItem* row, TVXDataClassObject* object);
    void WriteXSDObject(TStream* stream, TVXDataClass* dataClass, const TVXString& name, bool unused);
    void WriteXSDElement(TStream* stream, const XSDItem& item);
    void InitializeXSDItem(XSDItem& item, const DataItem* row);
    void WriteAttribute(TStream* stream, const XSDAttribute& attribute);
    void WritePreliminarySpace(TStream* stream, int32_t count);
    void WriteTypes();
    void CreateOneElementDefinition(TVXDataClass* dataClass, const TVXString& name);

private:
    bool IsUtf8() const;
    bool IsWritten(const DataItem* row) const;
    void Put(TStream* stream, const char* text);
    void Put(TStream* stream, const TVXString& text) { Put(stream, text.c_str()); }
    void Line(TStream* stream, int32_t indent, const TVXString& text);
    TVXString Declaration() const;

    int32_t depth_ = 0;
    TStream* output_ = nullptr;
    std::vector<XSDType> types_;
    std::unique_ptr<TMemoryStream> result_;
};
