// Paragraph tags: the program-wide list of named tags and its file, the tag submenu and its
// dialog, and the copy of tagged texts between two editors.
#include "VXRichText.h"

#include "ParTagProp.h"
#include "RichFormat.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXMessageBox.h"
#include "VXPopupMenu.h"
#include "VXStream.h"
#include "VXStringEdit.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstring>

namespace {

// The file is this text without a terminator, a count, and then for each entry its tag, its name
// length and the name's bytes. All numbers take four bytes, lowest first, on any machine.
constexpr char kHeader[] = "Tamvaronix - Paragraph Tags File";
constexpr size_t kHeaderSize = sizeof(kHeader) - 1; // 32, without terminator
constexpr uint32_t kMaxName = 511;

// The bytes 01 02 00 00 give 513. The cast to uint8_t matters where char is signed: a byte of 0x80
// or more would otherwise set all the higher bits.
uint32_t U32(const char* p) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(p[i]);
    return v;
}

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

TVXString FilePath() {
    const TVXString& name = TVXRichText::ParTagsFileName();
    return name.IsEmpty() ? GetExeDir() + "partags.dat" : name;
}

// An absent property reads as 0, so 0 means "no tag" throughout.
uint32_t TagOf(const QTextBlock& b) {
    return static_cast<uint32_t>(b.blockFormat().intProperty(RichFormat::ParagraphTag));
}

// Parses the file's bytes; false for a damaged file. Nothing is allocated before its bytes are
// known to be there.
bool ParseParTags(const std::string& bytes, std::vector<TVXRichText::TParTagDesc>& out) {
    size_t pos = kHeaderSize;
    if (bytes.size() < pos + 4) return false;
    const uint32_t n = U32(bytes.data() + pos);
    pos += 4;
    // An entry takes at least eight bytes, so the remaining size limits the count before reserve
    // uses it. A file of 52 bytes has 16 left after the header and count, so a count above 2 is
    // refused.
    if (n > (bytes.size() - pos) / 8) return false;
    out.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        // Names use up bytes too, so the count test is not enough and each entry is checked again.
        // pos stays within the size, so the unsigned subtraction cannot wrap.
        if (bytes.size() - pos < 8) return false;
        TVXRichText::TParTagDesc d;
        d.Tag = U32(bytes.data() + pos);
        const uint32_t length = U32(bytes.data() + pos + 4);
        pos += 8;
        if (length > bytes.size() - pos) return false;
        // A longer name is cut; its rest is passed over, so the next entry reads in step.
        d.Name = TVXString(std::string(bytes.data() + pos, std::min(length, kMaxName)).c_str());
        pos += length;
        out.push_back(std::move(d));
    }
    return true;
}

} // namespace

std::vector<TVXRichText::TParTagDesc>& TVXRichText::ParTagPopupItemsDesc() {
    static std::vector<TParTagDesc> list;
    return list;
}

bool& TVXRichText::desc_created() {
    static bool created = false;
    return created;
}

TVXString& TVXRichText::ParTagsFileName() {
    static TVXString name;
    return name;
}

void TVXRichText::LoadParTags() {
    // Set before reading, so a missing or damaged file also counts as loaded and the menu does not
    // try it again each time.
    desc_created() = true;
    std::vector<TParTagDesc>& list = ParTagPopupItemsDesc();
    list.clear();
    std::string bytes;
    try {
        TFileStream f(FilePath(), fmOpenRead | fmShareDenyWrite);
        const int64_t size = f.Remaining();
        bytes.resize(static_cast<size_t>(size));
        if (size > 0) f.ReadBuffer(bytes.data(), size);
    } catch (const std::exception&) {
        return; // a missing or unreadable file is an empty list
    }
    // Parsed into a separate list, so a file damaged halfway leaves the tag list empty rather than
    // partly filled.
    std::vector<TParTagDesc> read;
    if (ParseParTags(bytes, read)) list = std::move(read);
}

void TVXRichText::SaveParTags() {
    const std::vector<TParTagDesc>& list = ParTagPopupItemsDesc();
    // A list that was not loaded in this run must not replace the file's entries. An empty list is
    // not written either, so the file stays as it is.
    if (!desc_created() || list.empty()) return;
    std::string out(kHeader, kHeaderSize);
    PutU32(out, static_cast<uint32_t>(list.size()));
    for (const TParTagDesc& d : list) {
        // The length written must equal the number of bytes appended, or the reader would lose
        // step with the entries. The limit is the same one the parser uses.
        const uint32_t length = std::min<uint32_t>(static_cast<uint32_t>(d.Name.Length()), kMaxName);
        PutU32(out, d.Tag);
        PutU32(out, length);
        out.append(d.Name.c_str() ? d.Name.c_str() : "", length);
    }
    try {
        SaveBytesReplacing(FilePath(), out.data(), out.size());
    } catch (const std::exception& e) {
        VXMessageBox("Značky odstavců nelze uložit: "_vx + TVXString(e.what()), "Chyba"_vx,
                     MB_OK | MB_ICONSTOP);
    }
}

// Gives 1 for an empty list, otherwise one more than the largest tag: 1 and 5 give 6. If the
// largest is 0xFFFFFFFF, the sum wraps to 0, and the lowest free number is searched for instead.
uint32_t TVXRichText::getNewParTag() {
    const std::vector<TParTagDesc>& list = ParTagPopupItemsDesc();
    if (list.empty()) return 1;
    uint32_t largest = 0;
    for (const TParTagDesc& d : list)
        largest = std::max(largest, d.Tag);
    const uint32_t next = largest + 1;
    if (next != 0 && next != kNewParTagCommand) return next;
    // The largest + 1 would be "no tag" or the new-tag command.
    for (uint32_t t = 1;; ++t) {
        if (t == kNewParTagCommand) continue;
        bool used = false;
        for (const TParTagDesc& d : list)
            used = used || d.Tag == t;
        if (!used) return t;
    }
}

uint32_t TVXRichText::CurParTag() const {
    return TagOf(inner_->textCursor().block());
}

// An unchanged tag returns early, which avoids a needless document change and undo step. Tag 0
// removes the property instead of storing a zero, so having the property means being tagged.
void TVXRichText::SetParTag(const QTextBlock& par, uint32_t tag) {
    if (!par.isValid() || TagOf(par) == tag) return;
    QTextBlockFormat f = par.blockFormat();
    if (tag == 0)
        f.clearProperty(RichFormat::ParagraphTag);
    else
        f.setProperty(RichFormat::ParagraphTag, static_cast<int>(tag));
    QTextCursor(par).setBlockFormat(f);
}

void TVXRichText::ClearParTags(QTextDocument* doc) {
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (!b.blockFormat().hasProperty(RichFormat::ParagraphTag)) continue;
        QTextBlockFormat f = b.blockFormat();
        f.clearProperty(RichFormat::ParagraphTag);
        QTextCursor(b).setBlockFormat(f);
    }
}

// Loads the list on first use. The menu is a child of popup and is destroyed with it; each entry
// carries its tag as data, which the click handler reads back.
QMenu* TVXRichText::GetParTagPopupItems(TVXPopupMenu* popup) {
    if (!desc_created()) LoadParTags();
    auto* menu = new QMenu(QStringLiteral("Značky"), popup);
    menu->setObjectName(QStringLiteral("ParTags"));
    const uint32_t current = CurParTag();
    const auto item = [&](const QString& caption, uint32_t tag) {
        QAction* a = menu->addAction(caption);
        a->setCheckable(true);
        a->setData(tag);
        QObject::connect(a, &QAction::triggered, this, [this, a] { ParTagPopupItemsClick(a); });
        return a;
    };
    std::vector<QAction*> entries;
    for (const TParTagDesc& d : ParTagPopupItemsDesc())
        entries.push_back(item(VXToQString(d.Name), d.Tag));
    QAction* none = item(QStringLiteral("<žádná značka>"), 0);
    menu->addSeparator();
    item(QStringLiteral("Nová značka..."), kNewParTagCommand)->setCheckable(false);
    bool any = false;
    for (QAction* a : entries) {
        // If the paragraph's tag is 0 or not in the list, no entry matches and the "no tag" item
        // is checked.
        a->setChecked(a->data().toUInt() == current);
        any = any || a->isChecked();
    }
    none->setChecked(!any);
    return menu;
}

void TVXRichText::ParTagPopupItemsClick(QObject* sender) {
    auto* action = qobject_cast<QAction*>(sender);
    const QTextBlock par = inner_->textCursor().block();
    if (!action || !par.isValid()) return;
    const uint32_t tag = action->data().toUInt();
    if (tag != kNewParTagCommand) {
        SetParTag(par, tag);
        return;
    }
    QString name;
    // The dialog gets the address of name, so name must outlive it. The list and the paragraph are
    // touched just after mrOk, so cancelling changes nothing.
    FParTagProp = new TFParTagProp(&name, window());
    FParTagProp->setWindowTitle(QStringLiteral("Nová značka odstavce"));
    FParTagProp->Edit1->setText(QString());
    const int result = FParTagProp->ShowModal();
    delete FParTagProp;
    if (result != mrOk) return;
    const uint32_t number = getNewParTag();
    ParTagPopupItemsDesc().push_back({number, VXFromQString(name)});
    // The caret's paragraph is looked up again rather than reusing par, which was taken before the
    // modal dialog ran.
    SetParTag(inner_->textCursor().block(), number);
}

void TVXRichText::CopyTextOfPar(const QTextBlock& source, const QTextBlock& destination) {
    if (!source.isValid() || !destination.isValid()) return;
    QTextCursor c(destination);
    // Selects the paragraph's text but not its end, so the insertion replaces the text without
    // joining the next paragraph.
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    // The copy takes the destination's own attribute, not the source's formatting.
    c.insertText(source.text(), destination.charFormat());
}

// For each tagged paragraph of the source, copies the untagged ones after it behind the first
// paragraph here with the same tag. The first copy overwrites the paragraph that follows, later
// ones are inserted: source "tag 5, A, B" into "tag 5, x, y" gives "tag 5, A, B, y". A null source
// or the control itself is ignored.
void TVXRichText::GetTaggedParsFrom(TVXRichText* source) {
    if (!source || source == this) return;
    QTextDocument* doc = inner_->document();
    QTextBlock s = source->Internal()->document()->begin();
    while (s.isValid()) {
        const uint32_t t = TagOf(s);
        // Moves on before the tag is used, so the inner loop starts at the first text after the
        // tag and stops at the next tagged paragraph, where the outer loop resumes.
        s = s.next();
        if (t == 0) continue;
        QTextBlock found;
        for (QTextBlock d = doc->begin(); d.isValid() && !found.isValid(); d = d.next())
            if (TagOf(d) == t) found = d;
        QTextBlock previous = found;
        bool firstCopy = true;
        for (; s.isValid() && TagOf(s) == 0; s = s.next()) {
            // A tag this text lacks: its texts are passed over.
            if (!found.isValid()) continue;
            QTextBlock target = previous.next();
            if (!firstCopy || !target.isValid()) {
                // A new paragraph after the previous copy (or at the end).
                QTextCursor c(previous);
                c.movePosition(QTextCursor::EndOfBlock);
                c.insertBlock(previous.blockFormat(), previous.charFormat());
                target = previous.next();
            }
            firstCopy = false;
            // A paragraph inserted directly after the tagged one has inherited its block format,
            // tag included, so the tag must be cleared or the copy would count as tagged too.
            SetParTag(target, 0);
            CopyTextOfPar(s, target);
            previous = target;
        }
    }
    inner_->viewport()->update();
}
