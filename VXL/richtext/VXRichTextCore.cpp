/*
 * Wraps one editor: text comes in as bytes, goes out as RTF, HTML or plain text, and its merge
 * fields are switched between names and values. The file and buffer loaders first gather all their
 * bytes and then hand them to the editor in its current load format, so that format has to be set
 * beforehand. Field display depends on a stored view mode, which both the editor's hidden-text
 * option and the merge follow. Work that must not disturb the visible text, such as exporting
 * values or closing a header, is done on a temporary editor filled through RTF.
 */
#include "VXRichTextCore.h"

#include "Cp1250.h"
#include "RichFormat.h"
#include "RichText.h"
#include "RtfStorage.h"
#include "VXConfig.h"
#include "VXException.h"
#include "VXStream.h"
#include "VXStyleCollection.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>

namespace {
TVXString Cp1250Of(const QString& text) {
    return TVXString(Utf8ToCp1250(text.toStdString()).c_str());
}

std::string ReadWholeFile(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) throw EVXException("Soubor nelze otevřít: "_vx + Cp1250Of(fileName));
    const QByteArray bytes = f.readAll();
    // readAll returns whatever it got before a failure, so only the error state tells a truncated
    // read from a complete one.
    if (f.error() != QFileDevice::NoError)
        throw EVXException("Chyba při čtení souboru: "_vx + Cp1250Of(fileName));
    return bytes.toStdString();
}

// Consumes the stream from its current position to the end; a stream with nothing left gives an
// empty string.
std::string ReadRest(TStream& stream) {
    const int64_t left = stream.Remaining();
    std::string bytes(static_cast<size_t>(left), '\0');
    if (left > 0) stream.ReadBuffer(bytes.data(), left);
    return bytes;
}
} // namespace

TVXRichTextCore::TVXRichTextCore() {
    TakeGlobalDefaultFont();
}

TVXRichTextCore::~TVXRichTextCore() {
    QObject::disconnect(indexWatch_);
}

bool TVXRichTextCore::LoadBytes(std::string_view bytes) {
    return editor_.LoadFromBytes(bytes, editor_.TextLoadFormat);
}

// The style table is completed even when loading reports failure; the result speaks of the load
// alone.
bool TVXRichTextCore::LoadFromStream(TStream& stream) {
    const bool ok = LoadFromStreamNoStyleSync(stream);
    if (TWPStyleCollection* styles = GetStyleCollection()) UpdateAll(styles);
    return ok;
}

bool TVXRichTextCore::LoadFromStreamNoStyleSync(TStream& stream) {
    return LoadBytes(ReadRest(stream));
}

bool TVXRichTextCore::LoadFromBuffer(const char* buffer, int64_t length) {
    // A null buffer or a length of zero or less loads an empty text.
    const bool ok =
        LoadBytes(buffer && length > 0 ? std::string_view(buffer, static_cast<size_t>(length)) : "");
    SyncStylesWithGlobalStyCol();
    return ok;
}

void TVXRichTextCore::LoadFromFile(const QString& fileName) {
    LoadBytes(ReadWholeFile(fileName));
    SyncStylesWithGlobalStyCol();
}

// The file is read before the editor is called, so an unreadable one raises its exception with the
// text unchanged.
void TVXRichTextCore::InsertFile(const QString& fileName) {
    editor_.InsertBytes(ReadWholeFile(fileName), editor_.TextLoadFormat);
    SyncStylesWithGlobalStyCol();
}

void TVXRichTextCore::LoadFromFileWithClear(const QString& fileName) {
    // Read first: an unreadable file leaves the text as it was.
    const std::string bytes = ReadWholeFile(fileName);
    editor_.Clear();
    LoadBytes(bytes);
    SyncStylesWithGlobalStyCol();
}

void TVXRichTextCore::SaveToFile(const QString& fileName) const {
    QString format = editor_.TextSaveFormat.toUpper();
    if (format == QLatin1String("AUTO")) {
        // Only the part after the last dot counts, in any case: "report.old.TXT" gives "txt" and
        // is saved as ANSI.
        const QString ext = QFileInfo(fileName).suffix().toLower();
        format = ext == QLatin1String("htm") || ext == QLatin1String("html") ? QStringLiteral("HTML")
                 : ext == QLatin1String("txt")                               ? QStringLiteral("ANSI")
                                                                             : QStringLiteral("RTF");
    }
    std::string bytes;
    if (format == QLatin1String("HTML"))
        bytes = editor_.Body()->toHtml().toStdString();
    else
        bytes = editor_.SaveToBytes(format);
    SaveBytesReplacing(Cp1250Of(fileName), bytes.data(), bytes.size());
}

TWPStyleCollection* TVXRichTextCore::GetStyleCollection() const {
    return UseGlobalStyCol ? GlobalStyleCollection() : ownStyles_;
}

// New styles get a number and a name only, and styles already in the text keep theirs. Numbering
// goes on above the highest one in use: with 0, 3 and 7 present the next are 8 and 9.
void TVXRichTextCore::UpdateAll(TWPStyleCollection* collection) {
    if (!collection) return;
    std::vector<TRichStyle>& styles = editor_.Document().Styles;
    int next = 1;
    for (const TRichStyle& s : styles)
        next = std::max(next, s.Number + 1);
    for (int i = 0; i < collection->Count(); ++i) {
        const QString name = QString::fromStdString(Cp1250ToUtf8(collection->Items(i)->Name.c_str()));
        // The look-up searches the table being extended and ignores case, so a name that occurs
        // twice in the collection is added once.
        if (GetStyleNrForName(name) >= 0) continue;
        TRichStyle s;
        s.Number = next++;
        s.Name = name;
        styles.push_back(s);
    }
}

int TVXRichTextCore::GetStyleNrForName(const QString& name) const {
    for (const TRichStyle& s : editor_.Document().Styles)
        if (s.Name.compare(name, Qt::CaseInsensitive) == 0) return s.Number;
    return -1;
}

QString TVXRichTextCore::GetStyleNameForNr(int nr) const {
    const TRichStyle* s = editor_.Document().FindStyle(nr);
    return s ? s->Name : QString();
}

// Without Globals, or with the option off, the current name and size stay; a null global name
// keeps the name but still takes the size. Either way they go into the attributes for new text,
// and existing text is not touched.
void TVXRichTextCore::TakeGlobalDefaultFont() {
    if (UseGlobalDefaultFont && Globals) {
        DefaultFontSize = Globals->DefaultFontSize;
        if (Globals->DefaultFontName)
            DefaultFontName = QString::fromStdString(Cp1250ToUtf8(Globals->DefaultFontName));
    }
    editor_.CurrAttr.setFontFamilies({DefaultFontName});
    editor_.CurrAttr.setFontPointSize(DefaultFontSize);
}

void TVXRichTextCore::ResetToDefaultFont() {
    // Automatic mode needs Globals to ask for the reset; without Globals it does nothing.
    const bool acts = ResetFontInRTFMode == rfAllways ||
                      (ResetFontInRTFMode == rfAutomatic && Globals && Globals->DefaultFontReset);
    if (!acts) return;
    QTextCursor c(editor_.Body());
    c.select(QTextCursor::Document);
    QTextCharFormat f;
    f.setFontFamilies({DefaultFontName});
    f.setFontPointSize(DefaultFontSize);
    f.setForeground(QColor(Qt::black));
    QTextBlockFormat b;
    b.setAlignment(Qt::AlignJustify);
    // Merging keeps properties not set here, such as bold or italic. The edit block makes both
    // merges one undo step.
    c.beginEditBlock();
    c.mergeCharFormat(f);
    c.mergeBlockFormat(b);
    c.endEditBlock();
    editor_.CurrAttr.merge(f);
    editor_.SetCPPosition(0);
}

void TVXRichTextCore::SetFieldViewMode(TVXFieldViewMode mode) {
    if (mode == viewMode_) return;
    // Stored before the merge below, which reads it to choose names or values.
    viewMode_ = mode;
    const uint32_t o = editor_.ViewOptions();
    editor_.SetViewOptions(mode == vmValues ? o & ~wpShowInvisibleText : o | wpShowInvisibleText);
    MergeAndScroll();
}

// Takes the editor as a parameter so that the same rules serve the live text and a temporary copy.
// In name mode a field "Price" becomes "Price]"; its "[" stands outside the field text as a hidden
// character. In value mode without a usable provider, the text is left as the editor passed it.
void TVXRichTextCore::MergeAs(TWPRichText& editor, TVXFieldViewMode mode) const {
    editor.MergeFields([this, mode](const QString& name, QString& text, QTextCharFormat& attr) {
        attr.clearProperty(RichFormat::Hidden);
        if (mode == vmNames) {
            text = name + QLatin1Char(']');
            return;
        }
        // The provider is the owner's; it is never called for an owner that is gone.
        if (OnMailMergeGetText && (!ProviderAlive || ProviderAlive())) OnMailMergeGetText(name, text, attr);
    });
}

void TVXRichTextCore::MergeAndScroll() {
    // The caret and the selection are cursors of the document: they move with the text that the
    // merge replaces before them.
    MergeAs(editor_, viewMode_);
}

void TVXRichTextCore::InsertFieldAtCP(const QString& name) {
    // Taken before the insertion, so that it marks the "[": with the caret at 10, the range 10 to
    // 11 is hidden.
    const int at = editor_.CPPosition();
    editor_.InputField(QLatin1Char('['), name + QLatin1Char(']'), name);
    QTextCursor c(editor_.Body());
    c.setPosition(at);
    c.setPosition(at + 1, QTextCursor::KeepAnchor);
    QTextCharFormat hidden;
    hidden.setProperty(RichFormat::Hidden, true);
    c.mergeCharFormat(hidden);
    ApplyHiddenTextLook(c.block(), editor_.ViewOptions() & wpShowInvisibleText);
    // The field goes in showing its name, so only value mode needs a merge.
    if (viewMode_ == vmValues) MergeAndScroll();
}

void TVXRichTextCore::HideFieldDelimeters() {
    editor_.SetViewOptions(editor_.ViewOptions() & ~wpShowInvisibleText);
}

void TVXRichTextCore::ShowFieldDelimeters() {
    editor_.SetViewOptions(editor_.ViewOptions() | wpShowInvisibleText);
}

// In value mode the RTF is returned directly and the provider is not called again; otherwise the
// provider runs on the copy.
std::string TVXRichTextCore::RtfTextAsValues() const {
    const std::string rtf = editor_.RtfText();
    if (viewMode_ == vmValues) return rtf;
    TWPRichText copy;
    copy.SetRtfText(rtf);
    MergeAs(copy, vmValues);
    return copy.RtfText();
}

std::string TVXRichTextCore::WithClosingParagraph(const std::string& rtf) {
    TWPRichText part;
    part.SetRtfText(rtf);
    QTextDocument* body = part.Body();
    // A block's length includes its separator, so an empty paragraph has length 1 and "Total" has
    // 6. Two empty paragraphs are not this case and get a third.
    if (body->blockCount() == 1 && body->firstBlock().length() <= 1) return rtf;
    QTextCursor c(body);
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    return part.RtfText();
}

void TVXRichTextCore::AssignToHeader(const TWPRtfStorage* text) {
    if (!text) return editor_.AssignToHeader(nullptr);
    // The paragraph is added to a local storage, so the caller's text stays unchanged.
    TWPRtfStorage closed;
    closed.SetRtfText(WithClosingParagraph(text->RtfText()));
    editor_.AssignToHeader(&closed);
}

void TVXRichTextCore::AssignToFooter(const TWPRtfStorage* text) {
    if (!text) return editor_.AssignToFooter(nullptr);
    TWPRtfStorage closed;
    closed.SetRtfText(WithClosingParagraph(text->RtfText()));
    editor_.AssignToFooter(&closed);
}
