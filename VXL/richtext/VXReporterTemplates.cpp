// Loading templates into the template store: the style sheet prepared, the hidden runs decoded
// into command markers, else, endif and endfor bound to their partners.

#include "Cp1250.h"
#include "RichDocument.h"
#include "RichFormat.h"
#include "RichText.h"
#include "SouborProfilu.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXReporter.h"
#include "VXRichTextCore.h"
#include "VXStream.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>

using namespace RichFormat;

namespace {

// A control word of an RTF text: name, its numeric parameter as written, [pos, end) without the
// delimiting blank.
struct RtfWord {
    size_t Pos = 0;
    size_t End = 0;
    std::string Name;
    // Stays text, with sign and leading zeros, and is empty when no number follows the name.
    // Comparisons are textual, so "00" does not match "0".
    std::string Param;
};

// Compares plain ASCII ranges, so bytes above 127, which a CP1250 text has for accented letters,
// do not pass as letters whatever the locale.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The control words from from on; escaped characters ("\\", "\{", "\}") are no words.
std::vector<RtfWord> RtfWords(const std::string& text, size_t from = 0) {
    // One pass from left to right: "\s12\qc Text" gives s with "12", ending before the next
    // backslash, and qc without a parameter, ending before the blank.
    std::vector<RtfWord> words;
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] != '\\') continue;
        if (i + 1 >= text.size() || !IsLetter(text[i + 1])) {
            ++i; // a control symbol takes the character after it
            continue;
        }
        RtfWord w;
        w.Pos = i;
        size_t j = i + 1;
        while (j < text.size() && IsLetter(text[j]))
            ++j;
        w.Name = text.substr(i + 1, j - i - 1);
        // Marks where a parameter would begin. A minus sign without a digit behind it is text: in
        // "\par-x" the end goes back to this place and the parameter stays empty.
        const size_t p = j;
        if (j < text.size() && text[j] == '-') ++j;
        while (j < text.size() && IsDigit(text[j]))
            ++j;
        if (j > p && IsDigit(text[j - 1]))
            w.Param = text.substr(p, j - p);
        else
            j = p;
        w.End = j;
        words.push_back(std::move(w));
        i = j - 1;
    }
    return words;
}

bool IsStyleWord(const RtfWord& w) {
    // Names are whole runs of letters, so "\sb120" and "\sbasedon0" are other words and do not
    // count as naming a paragraph style.
    return w.Name == "s" && !w.Param.empty() && w.Param[0] != '-';
}

// Replaces every whole control word name with the parameter from by name + to.
std::string ReplaceWords(const std::string& text, const std::set<std::string>& names, const std::string& from,
                         const std::string& to) {
    std::string out;
    size_t done = 0;
    // Text between the matches is copied unchanged, and so is a delimiting blank, as it lies
    // behind End. With names {"s"}, from "0" and to "3", "\s0\sb0 " becomes "\s3\sb0 ".
    for (const RtfWord& w : RtfWords(text)) {
        if (!names.count(w.Name) || w.Param != from) continue;
        out.append(text, done, w.Pos - done);
        out += "\\" + w.Name + to;
        done = w.End;
    }
    out.append(text, done, std::string::npos);
    return out;
}

size_t SkipLineEnds(const std::string& text, size_t i) {
    while (i < text.size() && (text[i] == '\r' || text[i] == '\n'))
        ++i;
    return i;
}

// The store's line of a place: paragraphs and soft line breaks before it.
int32_t LineAt(const QTextDocument* doc, int position) {
    int32_t line = 0;
    for (QTextBlock b = doc->begin(); b.isValid() && b.position() <= position; b = b.next()) {
        const QString text = b.text();
        const int upto = std::min<int>(position - b.position(), static_cast<int>(text.size()));
        line += static_cast<int32_t>(text.left(upto).count(QChar::LineSeparator));
        if (b.next().isValid() && b.next().position() <= position) ++line;
    }
    return line;
}

// The first hidden character from position, or -1.
int NextHidden(const QTextDocument* doc, int position) {
    for (QTextBlock b = doc->findBlock(position); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() + f.length() <= position || !IsHidden(f.charFormat())) continue;
            return std::max(position, f.position());
        }
    return -1;
}

// The hidden characters from position on in its paragraph, as the decoder reads them.
TVXString HiddenRun(const QTextDocument* doc, int position) {
    const QTextBlock b = doc->findBlock(position);
    QString run;
    for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.position() + f.length() <= position) continue;
        if (!IsHidden(f.charFormat())) {
            // Visible text before position is skipped, but visible text after it ends the run, so
            // two commands with visible text between them are not read as one.
            if (f.position() > position) break;
            continue;
        }
        run += f.text().mid(std::max(0, position - f.position()));
    }
    // One byte a character, so that what the decoder takes counts positions.
    std::string bytes;
    for (QChar c : run) {
        const std::string one = c.isSurrogate() ? "?" : Utf8ToCp1250(QString(c).toStdString());
        bytes += one.empty() ? '?' : one[0];
    }
    return TVXString(bytes.c_str());
}

QTextCharFormat FormatAt(QTextDocument* doc, int position) {
    QTextCursor c(doc);
    // A cursor reports the format of the character before it, so the character at position is
    // asked for from one place further on.
    SetPositionQuietly(c, position + 1);
    return c.charFormat();
}

void Delete(QTextDocument* doc, int position, int count) {
    if (count <= 0) return;
    QTextCursor c(doc);
    SetPositionQuietly(c, position);
    SetPositionQuietly(c, position + count, QTextCursor::KeepAnchor);
    RemoveSelectedTextQuietly(c);
}

// The loaded text's styles and fonts join the store's by name; its paragraphs take the store's
// style numbers.
void MergeProperties(TVXRichTextCore& store, TRichDocument& loaded) {
    std::vector<TRichStyle>& styles = store.Editor().Document().Styles;
    std::map<int, int> numbers;
    // Numbers from here up belong to styles added below, which lets the second loop tell them from
    // the store's own without a separate list.
    int firstAdded = 1;
    for (const TRichStyle& own : styles)
        firstAdded = std::max(firstAdded, own.Number + 1);
    for (const TRichStyle& s : loaded.Styles) {
        // A style whose name the store already has keeps the store's definition, and only the
        // number is mapped. An unknown one gets the highest number plus one: with 1, 2 and 5
        // present it becomes 6.
        int nr = store.GetStyleNrForName(s.Name);
        if (nr < 0) {
            nr = 1;
            for (const TRichStyle& own : styles)
                nr = std::max(nr, own.Number + 1);
            TRichStyle copy = s;
            copy.Number = nr;
            styles.push_back(copy);
        }
        numbers[s.Number] = nr;
    }
    // Styles added here still name their relatives by the loaded numbers.
    for (TRichStyle& s : styles) {
        if (s.Number < firstAdded) continue;
        // 222 in BasedOn and -1 in Next are kept as they are, and so is a number that the loaded
        // text has no style for.
        if (const auto b = numbers.find(s.BasedOn); s.BasedOn != 222 && b != numbers.end())
            s.BasedOn = b->second;
        if (const auto n = numbers.find(s.Next); s.Next != -1 && n != numbers.end()) s.Next = n->second;
    }
    for (const TRichFont& f : loaded.Fonts())
        store.Editor().Document().AddFont(f.Name, f.CharSet, f.Pitch);
    // Runs before the loaded text is inserted, so its paragraphs arrive in the store with numbers
    // that already fit the store's style table.
    for (QTextBlock b = loaded.Body()->begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat bf = b.blockFormat();
        if (!bf.hasProperty(StyleNumber)) continue;
        const auto found = numbers.find(bf.intProperty(StyleNumber));
        if (found == numbers.end() || found->second == bf.intProperty(StyleNumber)) continue;
        bf.setProperty(StyleNumber, found->second);
        QTextCursor(b).setBlockFormat(bf);
    }
}

void SetUpStore(TVXRichTextCore& store) {
    TRichPageLayout& page = store.Editor().Document().Page;
    page = TRichPageLayout{};
    page.MarginLeft = page.MarginRight = page.MarginTop = page.MarginBottom = 567; // 1 cm
    store.TakeGlobalDefaultFont();
}

} // namespace

TVXReporter::TVXReporter()
    : store_(std::make_unique<TVXRichTextCore>()), output_(std::make_unique<TVXRichTextCore>()),
      value_(std::make_unique<TVXRichTextCore>()), result_(std::make_unique<TVXRichTextCore>()) {
    SetUpStore(*store_);
    SetUpStore(*output_);
    SetUpStore(*value_);
    // Lets the output text look up the files that picture placeholders name. It points to a member
    // of this object, so it holds only as long as the reporter stays where it is.
    output_->DataStack = &dataStack_;
}

TVXReporter::~TVXReporter() = default;

void TVXReporter::SetSouborProfilu(std::unique_ptr<TSouborProfilu> set) {
    profiles_ = std::move(set);
}

void TVXReporter::UpdateStyles(TMemoryStream&) {}

void TVXReporter::Clear() {
    for (TVXRichTextCore* core : {store_.get(), output_.get(), value_.get()}) {
        core->Editor().Clear();
        SetUpStore(*core);
    }
    templates_.clear();
}

TBookMarkItem* TVXReporter::FindBMItem(uint32_t identifier) const {
    for (const auto& c : commands_)
        if (c->Identifier == identifier) return c.get();
    return nullptr;
}

TTemplateItem* TVXReporter::GetTemplateDesc(const char* name) const {
    if (!name) return nullptr;
    for (const auto& t : templates_)
        if (std::strcmp(t->Name.c_str(), name) == 0) return t.get();
    return nullptr;
}

TTemplateItem* TVXReporter::InsertTemplate(const char* name) {
    if (!name) return nullptr;
    // A second call for the same key returns the item already there and loads nothing. The result
    // stays owned by templates_ and keeps its address when the vector grows, as the vector holds
    // pointers; Clear ends its life.
    const TVXString key = GetName(name);
    if (TTemplateItem* t = GetTemplateDesc(key.c_str())) return t;
    std::unique_ptr<TTemplateItem> item = LoadOneTemplate(name);
    if (!item) return nullptr;
    item->Name = key;
    templates_.push_back(std::move(item));
    return templates_.back().get();
}

// Works on the raw RTF before it is parsed: finds a free style number, gives it to style 0 or to
// the first sheet entry, redirects references to 0, then names it in paragraphs without a style. A
// text without a style sheet comes back unchanged.
std::string TVXReporter::PrepareTemplateStyles(const std::string& rtf, const char* name) {
    const std::vector<RtfWord> words = RtfWords(rtf);
    const RtfWord* sheet = nullptr;
    for (const RtfWord& w : words)
        if (w.Name == "stylesheet" && w.Param.empty()) {
            sheet = &w;
            break;
        }
    if (!sheet) return rtf;
    // The style numbers of the sheet, up to the brace that closes it.
    std::set<uint64_t> used;
    // The brace before \stylesheet is already open here, so the scan starts at depth 1 and stops
    // just past the closing one.
    int depth = 1;
    size_t i = sheet->End;
    for (; i < rtf.size() && depth > 0; ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        } else if (c == '\\' && i + 1 < rtf.size()) {
            if (rtf[i + 1] == 's' && i + 2 < rtf.size() && IsDigit(rtf[i + 2])) {
                size_t j = i + 2;
                while (j < rtf.size() && IsDigit(rtf[j]))
                    ++j;
                // More than nine digits is no style number.
                if (j - i - 2 <= 9) used.insert(std::stoull(rtf.substr(i + 2, j - i - 2)));
                i = j - 1;
            } else {
                ++i; // an escaped character or the first letter of a word
            }
        }
    }
    // The text ended before the sheet was closed, so the used numbers are not fully known. The
    // exception passes through PreLoadTemplate and LoadOneTemplate, before the store is touched.
    if (depth > 0)
        throw EVXException("Soubor "_vx + TVXString(name ? name : "") + " obsahuje chybná data."_vx);
    // Takes the smallest free number from 1 up: with 0, 1, 2 and 4 in use it is 3.
    uint64_t s = 1;
    while (used.count(s))
        ++s;
    const std::string sn = std::to_string(s);

    std::string text;
    if (used.count(0)) {
        text = ReplaceWords(rtf, {"s"}, "0", sn);
    } else {
        // The first entry is style 0 without saying so: it gets the new number.
        text = rtf;
        // Steps from the word over a blank, line ends and the entry's opening brace. With 3 as the
        // new number, "{\ql Normal;}" becomes "{\s3\ql Normal;}" and "{Normal;}" becomes "{\s3
        // Normal;}"; an entry that begins with a style number stays.
        size_t q = sheet->End;
        if (q < text.size() && text[q] == ' ') ++q;
        q = SkipLineEnds(text, q);
        if (q < text.size()) q = SkipLineEnds(text, q + 1);
        if (q < text.size() && text[q] == '\\') {
            q = SkipLineEnds(text, q + 1);
            if (!(q + 1 < text.size() && text[q] == 's' && IsDigit(text[q + 1])))
                text.insert(q, "s" + sn + "\\");
        } else if (q < text.size()) {
            text.insert(q, "\\s" + sn + " ");
        }
    }
    text = ReplaceWords(text, {"sbasedon", "snext"}, "0", sn);

    // Every paragraph that names no style takes the new one.
    const std::vector<RtfWord> all = RtfWords(text);
    std::vector<size_t> pards;
    for (size_t k = 0; k < all.size(); ++k)
        if (all[k].Name == "pard" && all[k].Param.empty()) pards.push_back(k);
    std::vector<std::pair<size_t, std::string>> inserts;
    for (size_t n = 0; n < pards.size(); ++n) {
        const size_t k = pards[n];
        size_t place = all[k].End;
        // \pard resets the paragraph's properties, its style among them, so the style has to come
        // after it. A \plain that follows directly is passed too, along with the delimiting blank.
        if (k + 1 < all.size() && all[k + 1].Pos == place && all[k + 1].Name == "plain" &&
            all[k + 1].Param.empty())
            place = all[k + 1].End;
        if (place < text.size() && text[place] == ' ') ++place;
        const size_t limit = n + 1 < pards.size() ? all[pards[n + 1]].Pos : text.size();
        bool named = false;
        for (size_t m = k + 1; m < all.size() && all[m].Pos < limit && !named; ++m)
            named = all[m].Pos >= place && IsStyleWord(all[m]);
        if (named) continue;
        // The blank ends the number where text follows: without it, "\s3" before "5 kg" would read
        // as style 35. Before a backslash none is needed.
        inserts.emplace_back(place,
                             place < text.size() && text[place] == '\\' ? "\\s" + sn : "\\s" + sn + " ");
    }
    std::string out;
    size_t done = 0;
    for (const auto& [at, what] : inserts) {
        out.append(text, done, at - done);
        out += what;
        done = at;
    }
    out.append(text, done, std::string::npos);
    return out;
}

std::unique_ptr<TMemoryStream> TVXReporter::PreLoadTemplate(const char* name) {
    // No profile set, no name or an unknown template gives null, which LoadOneTemplate passes on
    // and InsertTemplate returns without storing anything.
    if (!profiles_ || !name || !*name || !profiles_->SablonaExistuje(name)) return nullptr;
    std::unique_ptr<TMemoryStream> fetched = dejRtfVarianty(name);
    if (!fetched) return nullptr;
    UpdateStyles(*fetched);
    const std::vector<uint8_t>& bytes = fetched->Bytes();
    const std::string text = PrepareTemplateStyles(std::string(bytes.begin(), bytes.end()), name);
    auto out = std::make_unique<TMemoryStream>();
    if (!text.empty()) out->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    out->SetPosition(0);
    return out;
}

std::unique_ptr<TTemplateItem> TVXReporter::LoadOneTemplate(const char* name) {
    std::unique_ptr<TMemoryStream> stream = PreLoadTemplate(name);
    if (!stream) return nullptr;
    TWPRichText& editor = store_->Editor();
    QTextDocument* doc = editor.Body();
    const int savedCursor = editor.CPPosition();
    // The place of the store's last paragraph break, where the template is appended: 0 in an empty
    // store, whose single paragraph counts one character.
    const int start = store_->GetCharCount(true) - 1;
    editor.SetCPPosition(start);
    {
        const std::vector<uint8_t>& bytes = stream->Bytes();
        TRichDocument loaded;
        LoadRichText(loaded, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                     QStringLiteral("RTF"));
        MergeProperties(*store_, loaded);
        editor.Cursor().insertFragment(QTextDocumentFragment(loaded.Body()));
        // The fragment's first paragraph lands in the store's last one, whose format it must take.
        QTextCursor first(doc->findBlock(start));
        first.setBlockFormat(loaded.Body()->begin().blockFormat());
        first.setBlockCharFormat(loaded.Body()->begin().charFormat());
        ApplyHiddenTextLook(doc, editor.ViewOptions() & wpShowInvisibleText);
    }
    stream.reset();
    if (TWPStyleCollection* styles = store_->GetStyleCollection()) store_->UpdateAll(styles);
    const int32_t line0 = LineAt(doc, start);
    const size_t commandsBefore = commands_.size();
    const QTextCharFormat savedAttr = editor.CurrAttr;

    int pos = start;
    for (;;) {
        pos = NextHidden(doc, pos);
        if (pos < 0) break;
        TVXString run = HiddenRun(doc, pos);
        // Decodes one command after another from the run. Nothing here shortens run, so the loop
        // counts on DecodeCommand to take the decoded characters off it and to tell their number
        // in taken.
        while (!run.IsEmpty()) {
            uint32_t taken = 0;
            std::unique_ptr<TBookMarkItem> command = DecodeCommand(run, taken);
            if (!command) {
                Diagnose(UnknownCommandText(run, LineAt(doc, pos) - line0 - 1, name));
                // One character on, the scan reads the hidden text anew, so a command further
                // along the run can still be found.
                ++pos;
                break;
            }
            if (command->Kind == TPC_COMMENT) {
                Delete(doc, pos, static_cast<int>(taken));
                continue;
            }
            command->Identifier = commandCounter_++;
            // The marker takes the look of the command's text, visible.
            QTextCharFormat look = FormatAt(doc, pos);
            look.clearProperty(Hidden);
            editor.SetCPPosition(pos);
            editor.CurrAttr = look;
            editor.FootNoteInsert(QLatin1Char('@'), 5, CommandCode(command->Identifier));
            InsertTextQuietly(editor.Cursor(), QStringLiteral("X"), look);
            // The mark and the X are two characters, and the command's hidden text now starts
            // behind them. Advancing has to come before the deletion, as taken counts from the
            // first character of that text.
            pos += 2;
            Delete(doc, pos, static_cast<int>(taken));

            // Partners are looked for among this template's own commands only, newest first.
            const size_t own = commands_.size() - commandsBefore;
            TBookMarkItem* opener = nullptr;
            for (size_t k = 0; k < own && !opener; ++k) {
                TBookMarkItem* c = commands_[k].get();
                // Partner 0 means not bound yet. In an if, else, endif sequence the else binds the
                // if, so the endif passes over that if and binds the else. With two nested ifs the
                // first endif takes the inner one.
                if (c->Partner != 0) continue;
                if ((command->Kind == TPC_ELSE && c->Kind == TPC_IF) ||
                    (command->Kind == TPC_ENDIF && (c->Kind == TPC_IF || c->Kind == TPC_ELSE)) ||
                    (command->Kind == TPC_ENDFOR && c->Kind == TPC_FOR))
                    opener = c;
            }
            if (opener) {
                opener->Partner = command->Identifier;
                // The place of the partner's mark, two characters back from pos. It stays right
                // because this load's later edits happen behind it.
                opener->Number = pos - 2;
                if (command->Kind == TPC_ENDFOR && opener->ThirdText)
                    command->ThirdText = std::make_unique<TVXString>(*opener->ThirdText);
            }
            const bool end = command->Kind == TPC_ENDTEMPLATE;
            commands_.insert(commands_.begin(), std::move(command));
            if (end) {
                QTextCursor c(doc);
                SetPositionQuietly(c, pos);
                // The new break belongs to the template: if the cursor then stands at start + 11,
                // Length is 11. What the loaded text has behind endtemplate stays outside this
                // range.
                c.insertBlock();
                auto item = std::make_unique<TTemplateItem>();
                item->Start = start;
                item->Length = c.position() - start;
                editor.CurrAttr = savedAttr;
                editor.SetCPPosition(savedCursor);
                return item;
            }
        }
    }
    // No endtemplate: the store is left as it was.
    Delete(doc, start, store_->GetCharCount(true) - 1 - start);
    editor.CurrAttr = savedAttr;
    editor.SetCPPosition(savedCursor);
    return nullptr;
}
