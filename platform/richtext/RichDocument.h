#pragma once
// One rich text in memory: the body, the headers and footers, the page layout and the tables of
// fonts, colours and styles that its RTF carries. QTextDocument is the model that the editor
// shows, the report generator copies within and the paginator lays out.

#include <QColor>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <cstdint>
#include <memory>
#include <vector>

class QTextDocument;

// Page sizes of the paper list; any size that is not a listed one is custom.
enum TWPPageSize : int32_t { wp_Custom = 0, wp_DinA4 = 1 };

struct TRichPageLayout {
    // Width and height as stored, whatever the orientation.
    int32_t PaperWidth = 11906;
    int32_t PaperHeight = 16838;
    bool Landscape = false;
    int32_t MarginLeft = 1800;
    int32_t MarginRight = 1800;
    int32_t MarginTop = 1440;
    int32_t MarginBottom = 1440;
    int32_t HeaderDistance = 720;
    int32_t FooterDistance = 720;
    int32_t DefaultTab = 720;
    TWPPageSize PageSize = wp_DinA4;

    bool operator==(const TRichPageLayout&) const = default;
    // Sizes below 5 cm read as A4; margins are limited to the page; the size code follows.
    void Normalize();
};

struct TRichFont {
    QString Name;
    int CharSet = 238; // RTF \fcharset: 238 cp1250, 0 cp1252, 204 cp1251, 2 symbol ...
    int Pitch = 0;
    bool operator==(const TRichFont&) const = default;
};

struct TRichStyle {
    int Number = 0;
    QString Name;
    int BasedOn = 222; // 222: based on no style
    int Next = -1;     // -1: the style itself
    QTextCharFormat CharFormat;
    QTextBlockFormat BlockFormat;
    bool operator==(const TRichStyle&) const = default;
};

class TRichDocument {
public:
    static constexpr int kMaxFonts = 255;
    // "All" is every page's part, or the right (odd) pages' when the pages face each other.
    enum THeaderFooter {
        hfHeaderFirst,
        hfHeaderAll,
        hfFooterFirst,
        hfFooterAll,
        hfHeaderLeft,
        hfFooterLeft,
        hfCount
    };

    TRichDocument();
    ~TRichDocument();
    TRichDocument(const TRichDocument&) = delete;
    TRichDocument& operator=(const TRichDocument&) = delete;

    QTextDocument* Body() const { return body_.get(); }
    // Header or footer; an empty document means there is none.
    QTextDocument* HeaderFooter(THeaderFooter which) const { return parts_[which].get(); }
    // The first page has headers and footers of its own (RTF \titlepg).
    bool TitlePage = false;
    // Left (even) pages have headers and footers of their own (RTF \facingp).
    bool FacingPages = false;
    // The header or footer that page (from 0) shows: a page of its own kind shows its own part,
    // empty or not, as word processors show it.
    THeaderFooter PartOfPage(int page, bool header) const;

    TRichPageLayout Page;
    QString DefaultFontName = QStringLiteral("Arial");
    double DefaultFontSize = 9;
    // The decimal-tab character of the document's decimal tab stops.
    QChar DecimalTabChar = QLatin1Char(',');

    // Font table: entry numbers are indexes, at most kMaxFonts entries.
    const std::vector<TRichFont>& Fonts() const { return fonts_; }
    // The number of the font named name (compared without regard to case); -1 when none.
    int GetFontNr(const QString& name) const;
    QString GetFontName(int nr) const;
    // The number of the font, added with charSet and pitch when missing; -1 when the table is full.
    int AddFont(const QString& name, int charSet = 238, int pitch = 0);

    // Colour table as RTF numbers it; an invalid colour is the automatic one (usually entry 0).
    QList<QColor> Colors;
    std::vector<TRichStyle> Styles;
    const TRichStyle* FindStyle(int number) const;

    // Copies page layout, default font and the tables of fonts, colours and styles, not the text.
    void CopyPropertiesFrom(const TRichDocument& other);
    // Empties the text, headers and footers and resets everything to a new document's state.
    void Clear();

private:
    std::unique_ptr<QTextDocument> body_;
    std::unique_ptr<QTextDocument> parts_[hfCount];
    std::vector<TRichFont> fonts_;
};

// A QTextDocument that never loads a resource that its text names (no file, no network address):
// images and style sheets come only from addResource, or a picture from its own bytes.
std::unique_ptr<QTextDocument> NewRichTextDocument();
// Whether doc is one of NewRichTextDocument's, which decode their pictures only when they are
// first drawn.
bool DecodesPicturesWhenDrawn(const QTextDocument* doc);
// Whether such a document decodes a picture when a layout asks for it (on by default). Off while
// pages are laid out, which need only the pictures' sizes, not their pixels.
void SetDecodesPicturesForLayout(QTextDocument* doc, bool decodes);

// insertText and removeSelectedText, each inside an edit block of its own: Qt then does not place
// the caret anew afterwards, which lays the whole paragraph out each time it was changed. (One block around
// many edits would not do: Qt brings its tables' structure up to date only when a block ends.)
void InsertTextQuietly(QTextCursor& cursor, const QString& text, const QTextCharFormat& format);
void RemoveSelectedTextQuietly(QTextCursor& cursor);
// setPosition and movePosition the same way, where the paragraph was just written to.
void SetPositionQuietly(QTextCursor& cursor, int position,
                        QTextCursor::MoveMode mode = QTextCursor::MoveAnchor);
void MoveQuietly(QTextCursor& cursor, QTextCursor::MoveOperation operation);
