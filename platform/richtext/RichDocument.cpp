#include "RichDocument.h"

#include "RichFormat.h"
#include "RichPicture.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPaintDevice>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>
#include <QVariant>
#include <private/qfont_p.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Loads nothing from outside; a picture of the text is decoded from its own bytes when it is first
// drawn, which a report that is only written never needs.
class TClosedTextDocument : public QTextDocument {
public:
    bool decodesForLayout = true;

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        if (type != QTextDocument::ImageResource) return {};
        const QString wanted = name.toString();
        for (const QTextFormat& f : allFormats()) {
            if (!f.isImageFormat() || !f.hasProperty(RichFormat::PictureData)) continue;
            const QTextImageFormat image = f.toImageFormat();
            if (image.name() != wanted) continue;
            // Qt's layout asks for a picture whose format gives its size only to scale it by its
            // device's resolution against the screen's: by nothing where the two are the same.
            if (!decodesForLayout && image.hasProperty(QTextFormat::ImageWidth) &&
                image.hasProperty(QTextFormat::ImageHeight)) {
                const QPaintDevice* device = documentLayout()->paintDevice();
                if (!device || device->logicalDpiY() == qt_defaultDpiY()) return {};
            }
            const QImage decoded = PictureImage(image);
            addResource(type, name, decoded);
            return decoded;
        }
        return {};
    }
};

constexpr int32_t kA4Width = 11906;
constexpr int32_t kA4Height = 16838;
constexpr int32_t kMinPaper = 2835;   // 5 cm
constexpr int32_t kMinTextArea = 567; // 1 cm of text between the margins

void Limit(int32_t& a, int32_t& b, int32_t size) {
    a = std::max<int32_t>(a, 0);
    b = std::max<int32_t>(b, 0);
    // The sum of two margins as stored need not fit the margins' type.
    const int64_t room = int64_t(size) - kMinTextArea;
    const int64_t sum = int64_t(a) + b;
    if (sum > room) {
        a = static_cast<int32_t>(int64_t(a) * room / sum);
        b = static_cast<int32_t>(room - a);
    }
}

} // namespace

std::unique_ptr<QTextDocument> NewRichTextDocument() {
    return std::make_unique<TClosedTextDocument>();
}

// The block is opened and closed by a cursor at the document's start, since closing it places that
// cursor anew: its paragraph is laid out once, not the long one being written.
void InsertTextQuietly(QTextCursor& cursor, const QString& text, const QTextCharFormat& format) {
    QTextCursor block(cursor.document());
    block.beginEditBlock();
    cursor.insertText(text, format);
    block.endEditBlock();
}

void RemoveSelectedTextQuietly(QTextCursor& cursor) {
    QTextCursor block(cursor.document());
    block.beginEditBlock();
    cursor.removeSelectedText();
    block.endEditBlock();
}

void SetPositionQuietly(QTextCursor& cursor, int position, QTextCursor::MoveMode mode) {
    QTextCursor block(cursor.document());
    block.beginEditBlock();
    cursor.setPosition(position, mode);
    block.endEditBlock();
}

void MoveQuietly(QTextCursor& cursor, QTextCursor::MoveOperation operation) {
    QTextCursor block(cursor.document());
    block.beginEditBlock();
    cursor.movePosition(operation);
    block.endEditBlock();
}

bool DecodesPicturesWhenDrawn(const QTextDocument* doc) {
    return dynamic_cast<const TClosedTextDocument*>(doc) != nullptr;
}

void SetDecodesPicturesForLayout(QTextDocument* doc, bool decodes) {
    if (auto* closed = dynamic_cast<TClosedTextDocument*>(doc)) closed->decodesForLayout = decodes;
}

void TRichPageLayout::Normalize() {
    if (PaperWidth < kMinPaper || PaperHeight < kMinPaper) {
        PaperWidth = kA4Width;
        PaperHeight = kA4Height;
    }
    Limit(MarginLeft, MarginRight, PaperWidth);
    Limit(MarginTop, MarginBottom, PaperHeight);
    HeaderDistance = std::max<int32_t>(HeaderDistance, 0);
    FooterDistance = std::max<int32_t>(FooterDistance, 0);
    if (DefaultTab <= 0) DefaultTab = 720;
    const bool a4 = (std::abs(PaperWidth - kA4Width) <= 20 && std::abs(PaperHeight - kA4Height) <= 20) ||
                    (std::abs(PaperWidth - kA4Height) <= 20 && std::abs(PaperHeight - kA4Width) <= 20);
    PageSize = a4 ? wp_DinA4 : wp_Custom;
}

TRichDocument::TRichDocument() : body_(NewRichTextDocument()) {
    for (auto& part : parts_)
        part = NewRichTextDocument();
}

TRichDocument::~TRichDocument() = default;

int TRichDocument::GetFontNr(const QString& name) const {
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i].Name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

QString TRichDocument::GetFontName(int nr) const {
    if (nr < 0 || nr >= static_cast<int>(fonts_.size())) return {};
    return fonts_[nr].Name;
}

int TRichDocument::AddFont(const QString& name, int charSet, int pitch) {
    const int nr = GetFontNr(name);
    if (nr >= 0) return nr;
    if (static_cast<int>(fonts_.size()) >= kMaxFonts) return -1;
    fonts_.push_back({name, charSet, pitch});
    return static_cast<int>(fonts_.size()) - 1;
}

const TRichStyle* TRichDocument::FindStyle(int number) const {
    for (const TRichStyle& s : Styles)
        if (s.Number == number) return &s;
    return nullptr;
}

void TRichDocument::CopyPropertiesFrom(const TRichDocument& other) {
    if (&other == this) return;
    Page = other.Page;
    DefaultFontName = other.DefaultFontName;
    DefaultFontSize = other.DefaultFontSize;
    DecimalTabChar = other.DecimalTabChar;
    fonts_ = other.fonts_;
    Colors = other.Colors;
    Styles = other.Styles;
}

TRichDocument::THeaderFooter TRichDocument::PartOfPage(int page, bool header) const {
    if (page == 0 && TitlePage) return header ? hfHeaderFirst : hfFooterFirst;
    // Page numbers count from 1: an odd index is an even, left page.
    if (FacingPages && page % 2 == 1) return header ? hfHeaderLeft : hfFooterLeft;
    return header ? hfHeaderAll : hfFooterAll;
}

void TRichDocument::Clear() {
    body_->clear();
    for (auto& part : parts_)
        part->clear();
    TitlePage = false;
    FacingPages = false;
    Page = TRichPageLayout();
    DefaultFontName = QStringLiteral("Arial");
    DefaultFontSize = 9;
    DecimalTabChar = QLatin1Char(',');
    fonts_.clear();
    Colors.clear();
    Styles.clear();
}
