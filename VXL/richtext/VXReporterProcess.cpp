// Running a loaded template: the walk over its command markers, the literal text copied with its
// formatting, values inserted at the command places, sections, loops and includes.

#include "Cp1250.h"
#include "RichFormat.h"
#include "RichPicture.h"
#include "RtfCodePages.h"
#include "RtfStorage.h"
#include "VXDataClass.h"
#include "VXFile.h"
#include "VXReporter.h"
#include "VXRichTextCore.h"
#include "VXStream.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

using namespace RichFormat;

namespace {

// The report's strings hold Windows-1250 bytes while Qt holds UTF-16. The length is passed along,
// so the conversion does not depend on a terminating zero.
QString ToQ(const TVXString& text) {
    return QString::fromStdString(Cp1250ToUtf8(std::string_view(text.c_str(), text.Length())));
}

QChar ToQ(char c) {
    return QChar(Cp1250ToUnicode(static_cast<unsigned char>(c)));
}

// Turns a missing word of a command into an empty name, so the lookups in Act need no null test.
// The pointer is good only while the string lives.
const char* Text(const std::unique_ptr<TVXString>& t) {
    return t ? t->c_str() : "";
}

// The newest entry that is no data object.
const TDataStackItem* NewestMarker(const TDataStack& stack) {
    // Index 0 is the newest entry. The result is null when the stack is empty or holds data
    // objects only.
    for (uint32_t i = 0; i < stack.Count(); ++i)
        if (stack.GetItem(i)->Typ != DSI_DATA) return stack.GetItem(i);
    return nullptr;
}

} // namespace

// Act moves the three places separately, because a jump may skip text, markers or both. A marker
// takes two positions with its placeholder: after one at 40, the search goes on at 41 and copying
// at 42.
struct TVXReporter::TRun {
    int Pos = 0;  // the marker being acted on
    int From = 0; // where copying of template text resumes
    int Next = 0; // where the search for the next marker starts
};

// The handler may change both the text and its format in place; without a handler both stay as
// they came.
void TVXReporter::MailMergeFce(const QString& field, QString& text, QTextCharFormat& attr) {
    if (MailMergeEvent) MailMergeEvent(this, field, &dataStack_, text, attr);
}

// The end comes first in the parameter list. A start at or past the end copies nothing, which is
// normal right after a jump or between adjacent commands.
void TVXReporter::CopyText(int to, int from) {
    if (from >= to) return;
    output_->CopyFrom(*store_, from, to, inTable_, column_, row_, join_, keepLast_);
}

// Works from storeAttrPos_, so TakeAttribute or the caller must have set that place before.
void TVXReporter::check_table_entrance() {
    // A value placed in a template table goes into the output's cell for it, as the copy does.
    QTextCursor c(store_->Editor().Body());
    // Qt refuses a position past the end of the document and leaves the cursor where it was, hence
    // the limit.
    c.setPosition(std::min(storeAttrPos_, store_->GetCharCount(true) - 1));
    if (!c.currentTable())
        inTable_ = false;
    else
        output_->EnterCellOf(*store_, storeAttrPos_, inTable_, column_, row_);
}

// Besides the format it sets storeAttrPos_, which check_table_entrance reads, and moves the
// template's caret. The insert methods therefore call it first.
void TVXReporter::TakeAttribute(int storePos) {
    storeAttrPos_ = storePos;
    QTextCursor c(store_->Editor().Body());
    // A Qt cursor reports the format of the character before it, so storePos + 1 is needed to read
    // the character at storePos.
    c.setPosition(std::min(storePos + 1, store_->GetCharCount(true) - 1));
    QTextCharFormat f = c.charFormat();
    // The command's place is hidden text. Left in, these properties would make the inserted value
    // hidden, or a footnote or symbol, as well.
    for (int p : {int(Hidden), int(Footnote), int(FootnoteText), int(SymbolCode)})
        f.clearProperty(p);
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty()) output_->VXGetFontNr(families.first());
    currentAttr_ = f;
    store_->Editor().SetCPPosition(storePos);
}

// pos is the command's marker; the format comes from the placeholder right after it.
void TVXReporter::InsertAtValuePlace(int pos, const QString& text) {
    TakeAttribute(pos + 1);
    check_table_entrance();
    output_->InsertTextAtCP(text, currentAttr_, store_.get());
}

void TVXReporter::InsertChar(char c) {
    InsertCharEx(c, false);
}

// Takes the format at storeAttrPos_ again, so characters that follow a value look like it. Raising
// changes only the local copy, and the next character starts from the plain format.
void TVXReporter::InsertCharEx(char c, bool raised) {
    TakeAttribute(storeAttrPos_);
    check_table_entrance();
    QTextCharFormat f = currentAttr_;
    if (raised) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    output_->Editor().Cursor().insertText(QString(ToQ(c)), f);
}

void TVXReporter::InsertCheckBox(bool ticked) {
    // The caller sets storeAttrPos_ to the marker itself, and the added one leads to the
    // placeholder. Each call moves storeAttrPos_ on, so it has to be set anew before every box.
    TakeAttribute(storeAttrPos_ + 1);
    QTextCharFormat f = currentAttr_;
    f.setFontFamilies({QStringLiteral("Wingdings")});
    output_->VXGetFontNr(QStringLiteral("Wingdings"));
    const unsigned char code = ticked ? 0xFD : 0xA8;
    // The font's own code is kept as a property beside the Unicode character that is inserted for
    // it.
    f.setProperty(SymbolCode, int(code));
    check_table_entrance();
    output_->Editor().Cursor().insertText(QString(QChar(SymbolToUnicode(code))), f);
}

// The work is done on a copy in value_, a scratch editor: load, merge the fields, drop hidden
// text, then insert into the output. The value itself is not changed.
void TVXReporter::InsertRichValue(const TWPRtfStorage& value) {
    value_->Editor().Clear();
    value_->SetRtfText(value.RtfText());
    if (MailMergeEvent) {
        value_->OnMailMergeGetText = [this](const QString& field, QString& text, QTextCharFormat& attr) {
            MailMergeFce(field, text, attr);
        };
        value_->SetFieldViewMode(vmValues);
        value_->MergeAndScroll();
        value_->OnMailMergeGetText = nullptr;
    }
    // Hidden characters (template commands, field brackets) have no place in the report.
    QTextDocument* doc = value_->Editor().Body();
    // Goes from the last block to the first, so a removal shifts only text that has already been
    // handled.
    for (QTextBlock b = doc->lastBlock(); b.isValid(); b = b.previous()) {
        std::vector<std::pair<int, int>> hidden;
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
            if (IsHidden(it.fragment().charFormat()))
                hidden.emplace_back(it.fragment().position(), it.fragment().length());
        // The ranges are collected first, since removing text would upset the fragment iterator,
        // and then removed from the back. With ranges at 3 (length 2) and 8, removing the first
        // one first would move the second to 6.
        for (auto h = hidden.rbegin(); h != hidden.rend(); ++h) {
            QTextCursor c(doc);
            c.setPosition(h->first);
            c.setPosition(h->first + h->second, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        }
    }
    value_->Editor().SetCPPosition(0);
    check_table_entrance();
    QTextCursor& out = output_->Editor().Cursor();
    if (out.currentTable()) {
        // Into the cell as lines: the value's own tables are flattened.
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
                out.insertText(it.fragment().text(), it.fragment().charFormat());
            // A line separator instead of a new paragraph keeps the value in one paragraph of the
            // cell; none follows the last block.
            if (b.next().isValid()) out.insertText(QString(QChar(0x2028)), out.charFormat());
        }
        return;
    }
    output_->Editor().InsertBytes(value_->Editor().SaveToBytes(QStringLiteral("RTF")), QStringLiteral("RTF"));
}

// The picture type comes from the name after its last dot, so "logo.v2.png" gives "PNG". With no
// dot, no data or an unreadable picture nothing is inserted, though the format and cell are
// already set.
void TVXReporter::InsertFileValue(int pos, const TVXFile& file) {
    const QString name = ToQ(file.GetName());
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    TMemoryStream* bytes = file.GetFile();
    TakeAttribute(pos + 1);
    check_table_entrance();
    if (dot < 0 || !bytes) return;
    const std::vector<uint8_t>& data = bytes->Bytes();
    const std::optional<TRichPicture> picture =
        PictureFromData(QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size())),
                        name.mid(dot + 1).toUpper());
    if (!picture) return;
    QTextDocument* doc = output_->Editor().Body();
    output_->Editor().Cursor().insertText(QString(QChar::ObjectReplacementCharacter),
                                          PictureFormat(doc, *picture, name));
}

// Moves the finished part from output_ to the end of result_ and empties output_ for the next
// part. It runs at the end of every template, included ones too, so parts must be flushed in
// reading order.
void TVXReporter::FlushOutput() {
    output_->PostProcess();
    const std::string text = output_->Editor().SaveToBytes(QStringLiteral("RTF"));
    // An empty document still counts one position for its last paragraph. The first part is loaded
    // whole and later ones are inserted at the end.
    if (result_->GetCharCount(true) <= 1) {
        result_->Editor().LoadFromBytes(text, QStringLiteral("RTF"));
    } else {
        result_->Editor().SetCPPosition(result_->GetCharCount(true) - 1);
        result_->Editor().InsertBytes(text, QStringLiteral("RTF"));
    }
    output_->Editor().Clear();
    output_->Editor().Document().Page = result_->Editor().Document().Page;
}

// A template covers Start up to but not including Start + Length. With Start 100 and Length 50,
// position 120 gives 147; a position in no template comes back unchanged.
int TVXReporter::EndOfTemplateAt(int pos) const {
    // The endtemplate marker sits three positions before the end (marker, placeholder, break).
    for (const auto& t : templates_)
        if (pos >= t->Start && pos < t->Start + t->Length) return t->Start + t->Length - 3;
    return pos;
}

// Carries out one command and leaves in run where to go on. Returns true only at the end of the
// outermost template, which stops the loop in ProcessTemplates.
bool TVXReporter::Act(const TBookMarkItem& cmd, TRun& run) {
    const int pos = run.Pos;
    // The default is to go on behind this marker; the cases that jump overwrite it.
    run.Next = pos + 1;
    // Copies the text ahead of the marker and sets copying to resume behind the marker and
    // placeholder, so neither reaches the report. With From 10 and a marker at 25, it copies from
    // 10 up to 25 and goes on from 27.
    auto copyStep = [&] {
        CopyText(pos, run.From);
        run.From = pos + 2;
    };
    // For a section with no partner. It stops on the endtemplate marker and not behind it, so that
    // command is still carried out.
    auto toTemplateEnd = [&] { run.Pos = run.From = run.Next = EndOfTemplateAt(pos); };
    switch (cmd.Kind) {
    case TPC_FIELD: {
        copyStep();
        uint8_t type = 0;
        const void* v = dataStack_.FindData(Text(cmd.FirstText), type);
        if (!v) {
            Diagnose(NotFoundText(TPC_FIELD, Text(cmd.FirstText)));
            break;
        }
        // For rich text and files the data address holds a pointer to the object, hence the double
        // indirection. A null object inserts nothing.
        if (type == dtRichString || type == dtRichText) {
            TakeAttribute(pos + 1);
            if (const TWPRtfStorage* rich = *static_cast<TWPRtfStorage* const*>(v)) InsertRichValue(*rich);
            break;
        }
        if (type == dtFile) {
            if (const TVXFile* file = *static_cast<TVXFile* const*>(v)) InsertFileValue(pos, *file);
            break;
        }
        TVXString text;
        if (!FormatFieldValue(v, type, cmd.Variant, cmd.Number, Symbols, text)) break;
        InsertAtValuePlace(pos, ToQ(text));
        // Digits and signs in a unit are raised, so "m2" is written with a superscript 2.
        if ((cmd.Variant & TFF_UNIT) && cmd.SecondText) {
            InsertChar(' ');
            const TVXString& unit = *cmd.SecondText;
            for (uint32_t i = 0; i < unit.Length(); ++i) {
                const char c = unit[i];
                InsertCharEx(c, (c >= '0' && c <= '9') || c == '+' || c == '-');
            }
        }
        break;
    }
    case TPC_SUFFIX: {
        copyStep();
        uint8_t type = 0;
        const void* v = dataStack_.FindData(Text(cmd.FirstText), type);
        // Without data the report notes it and still goes on, with a null value passed to
        // SuffixNumber.
        if (!v) Diagnose(NotFoundText(TPC_SUFFIX, Text(cmd.FirstText)));
        bool wide = false;
        const uint64_t n = SuffixNumber(v, type, wide);
        const int word = SuffixWordIndex(n, wide, cmd.FourthText != nullptr);
        // Index 0 is the second text, 1 the third and any other the fourth. A missing or empty
        // word inserts nothing.
        const TVXString* chosen = word == 0   ? cmd.SecondText.get()
                                  : word == 1 ? cmd.ThirdText.get()
                                              : cmd.FourthText.get();
        if (chosen && !chosen->IsEmpty()) InsertAtValuePlace(pos, ToQ(*chosen));
        break;
    }
    case TPC_CHECK: {
        copyStep();
        uint8_t type = 0;
        const void* v = dataStack_.FindData(Text(cmd.FirstText), type);
        if (!v) Diagnose(NotFoundText(TPC_CHECK, Text(cmd.FirstText)));
        // Set to the marker because InsertCheckBox adds one itself. The box is drawn even when the
        // data was not found.
        storeAttrPos_ = pos;
        InsertCheckBox(CheckTicked(CheckValue(v, type), cmd.Variant, cmd.Number));
        break;
    }
    case TPC_IF: {
        // Only the text is copied here; where copying resumes depends on the condition, so
        // copyStep does not fit.
        CopyText(pos, run.From);
        bool truth = false;
        // When no function of that name is found, truth stays false and the section is skipped.
        if (cmd.SecondText) {
            if (TIfFce f = FindIfFce(cmd.SecondText->c_str()))
                truth = f(Text(cmd.FirstText), &dataStack_, cmd.ThirdText ? cmd.ThirdText->c_str() : nullptr);
        } else {
            uint8_t type = 0;
            const void* v = dataStack_.FindData(Text(cmd.FirstText), type);
            if (!v) Diagnose(NotFoundText(TPC_IF, Text(cmd.FirstText)));
            truth = IfTruth(v, type);
        }
        auto pushIf = [&] {
            auto* entry = new TDataStackItem;
            entry->Typ = DSI_IF;
            dataStack_.Insert(entry);
        };
        if (truth) {
            pushIf();
            run.From = pos + 2;
        } else if (cmd.Partner == 0) {
            toTemplateEnd();
        } else {
            // Number is the place of the partner marker. With a partner at 80 everything goes on
            // from 82, so the else or endif is not carried out itself.
            run.Pos = run.From = run.Next = cmd.Number + 2;
            const TBookMarkItem* partner = FindBMItem(cmd.Partner);
            // Behind an else the other branch still ends with an endif that removes an entry, so
            // one is pushed. Behind an endif there is nothing left to close.
            if (partner && partner->Kind == TPC_ELSE) pushIf();
        }
        break;
    }
    // Reached by running through the true branch, as a false condition jumps past it. It skips to
    // the endif and removes the entry here, because the search starts behind the endif marker.
    case TPC_ELSE:
        copyStep();
        if (cmd.Partner == 0) break;
        run.Pos = cmd.Number;
        run.From = cmd.Number + 2;
        run.Next = cmd.Number + 1;
        // The check on the newest marker keeps an unbalanced else from removing the entry of a
        // loop or include.
        if (const TDataStackItem* m = NewestMarker(dataStack_); m && m->Typ == DSI_IF)
            dataStack_.PurgeDataStack(TPC_IF);
        break;
    case TPC_ENDIF:
        copyStep();
        if (const TDataStackItem* m = NewestMarker(dataStack_); m && m->Typ == DSI_IF)
            dataStack_.PurgeDataStack(TPC_IF);
        break;
    // The start call fills Count in the loop item. Only a loop with elements gets a stack entry,
    // which takes over the item; an empty one frees it and jumps behind the endfor.
    case TPC_FOR: {
        copyStep();
        TForFce fce = ListForFce;
        if (cmd.ThirdText) fce = FindForFce(cmd.ThirdText->c_str());
        if (!fce) break; // the body runs once as plain text
        auto loop = std::make_unique<TForItem>();
        loop->DataName = Text(cmd.FirstText);
        loop->LoopName = Text(cmd.SecondText);
        // This place is where ENDFOR returns to, and also how it recognises its own loop.
        loop->LoopStart = pos;
        uint8_t type = 0;
        void* element = fce(ffmStart, loop.get(), nullptr, type, &dataStack_);
        if (loop->Count > 0) {
            auto* entry = new TDataStackItem;
            entry->Typ = DSI_FOR;
            entry->DataObject = static_cast<TVXDataObject*>(element);
            entry->ForFce = fce;
            entry->ForItem = std::move(loop);
            dataStack_.Insert(entry);
        } else if (cmd.Partner == 0) {
            toTemplateEnd();
        } else {
            run.Pos = run.From = run.Next = cmd.Number + 2;
        }
        break;
    }
    case TPC_ENDFOR: {
        copyStep();
        TDataStackItem* running = dataStack_.FindLast(DSI_FOR);
        if (!running || !running->ForItem) break;
        // Only the loop that this endfor closes: the one whose for marker is bound to it.
        uint32_t id = 0;
        int at = running->ForItem->LoopStart;
        if (!store_->FootnoteFindNext(id, at) || at != running->ForItem->LoopStart) break;
        const TBookMarkItem* opener = FindBMItem(id);
        if (!opener || opener->Partner != cmd.Identifier) break;
        uint8_t type = 0;
        // If IS_LAST is missing or is no bool, the loop counts as not finished and takes another
        // round.
        const void* last = dataStack_.FindData("IS_LAST", type);
        const bool isLast = last && type == dtBool && *static_cast<const uint8_t*>(last) != 0;
        if (!isLast) {
            TForItem* loop = running->ForItem.get();
            uint8_t t = 0;
            running->DataObject =
                static_cast<TVXDataObject*>(running->ForFce(ffmNext, loop, nullptr, t, &dataStack_));
            // The loop item is read again below, so this purge has to leave the running loop's
            // entry in place.
            dataStack_.PurgeDataStack(0);
            // For "endfor-" this holds when one step is left between Index and Count, such as
            // Index 4 of Count 5. CopyText passes the flag on until the loop ends.
            if (cmd.Variant == 2 && loop->Count - loop->Index == 1) keepLast_ = true;
            // Back to the body without carrying out the for again: for a loop at 30, the search
            // starts at 31 and copying at 32.
            run.Pos = loop->LoopStart;
            run.From = run.Pos + 2;
            run.Next = run.Pos + 1;
            store_->Editor().SetCPPosition(run.Pos);
        } else {
            keepLast_ = false;
            dataStack_.PurgeDataStack(TPC_FOR);
        }
        break;
    }
    case TPC_FUNC: {
        copyStep();
        TFuncFce f = FindFuncFce(Text(cmd.FirstText));
        if (!f) {
            Diagnose(NotFoundText(TPC_FUNC, Text(cmd.FirstText)));
            break;
        }
        if (TVXDataObject* obj = f(&dataStack_)) InsertDataObj(obj);
        break;
    }
    case TPC_INCLUDE: {
        // Repaints only: nothing the user does may run in the middle of a report.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        copyStep();
        TVXString name = Text(cmd.FirstText);
        // The name comes from the data here. Missing data or a type other than string gives an
        // empty name, which ends in the not-found message.
        if (cmd.Variant == 2) {
            uint8_t type = dtString;
            const void* v = dataStack_.FindData(Text(cmd.FirstText), type);
            const TVXString* s = v && type == dtString ? *static_cast<TVXString* const*>(v) : nullptr;
            name = s ? *s : TVXString("");
        }
        TTemplateItem* t = name.IsEmpty() ? nullptr : InsertTemplate(name.c_str());
        if (!t) {
            Diagnose(NotFoundText(TPC_INCLUDE, name.c_str()));
            break;
        }
        // A template that includes itself, directly or through others, would never end.
        uint32_t depth = 0;
        for (uint32_t i = 0; i < dataStack_.Count(); ++i)
            if (const TDataStackItem* item = dataStack_.GetItem(i); item && item->Typ == DSI_INCLUDE) ++depth;
        // On refusal the run simply goes on behind the include, since copyStep has already set its
        // places.
        if (depth >= kMaxIncludeDepth) {
            Diagnose(IncludeTooDeepText(name.c_str()));
            break;
        }
        auto* entry = new TDataStackItem;
        entry->Typ = DSI_INCLUDE;
        // Two positions behind the include marker, as copyStep left it; ENDTEMPLATE works out the
        // way back from it.
        entry->ReturnPosition = run.From;
        dataStack_.Insert(entry);
        run.Pos = run.From = run.Next = t->Start;
        TakeAttribute(t->Start - 1);
        break;
    }
    case TPC_MARK:
        copyStep();
        // Only '#' changes the state; the other marks just disappear from the text.
        if (cmd.Variant == 1) join_ = true;
        break;
    case TPC_SYMBOL:
        copyStep();
        storeAttrPos_ = pos + 1;
        InsertChar(cmd.Variant == 1 ? Symbols.Multiply : cmd.Variant == 2 ? Symbols.Divide : Symbols.Decimal);
        break;
    case TPC_ENDTEMPLATE: {
        // The last text has to be in output_ before FlushOutput moves it on.
        copyStep();
        const TDataStackItem* include = dataStack_.FindLast(DSI_INCLUDE);
        FlushOutput();
        if (!include) {
            // Everything goes, leftovers of an unbalanced template too: the caller frees its objects.
            dataStack_.ClearDataStack();
            return true;
        }
        // Copying resumes one position later than after other commands. For an include at 50 the
        // entry holds 52, so copying goes on from 53 and the search from 52.
        run.From = include->ReturnPosition + 1;
        run.Pos = run.From - 2;
        run.Next = run.Pos + 1;
        store_->Editor().SetCPPosition(run.Pos);
        // Down to and including the include's entry, whatever an unbalanced template left above it.
        for (;;) {
            const TDataStackItem* m = NewestMarker(dataStack_);
            // Compared before the purge, because the entry is gone after it. The include is known
            // to be on the stack, so the loop ends there and outer includes stay.
            const bool reached = m == include;
            dataStack_.PurgeDataStack(m->Typ == DSI_FOR ? TPC_FOR : TPC_INCLUDE);
            if (reached) break;
        }
        break;
    }
    case TPC_INDEX: {
        copyStep();
        TVXString out("");
        GetIndexResult(out, Text(cmd.FirstText));
        if (!out.IsEmpty()) InsertAtValuePlace(pos, ToQ(out));
        break;
    }
    default:
        break;
    }
    return false;
}

// Returns the finished report as RTF, or null when the name is null, the template is unknown or a
// report is already being made. The last can happen because INCLUDE processes events in mid-run.
std::unique_ptr<TMemoryStream> TVXReporter::ProcessTemplates(const char* name) {
    if (busy_ || !name) return nullptr;
    busy_ = true;
    try {
        result_->Editor().Clear();
        output_->Editor().Clear();
        InsertTemplate(name);
        // These flags live in the object, so an earlier report could otherwise leave them set for
        // this one.
        join_ = inTable_ = keepLast_ = false;
        TRichPageLayout& page = output_->Editor().Document().Page;
        page = TRichPageLayout{};
        page.MarginLeft = page.MarginRight = page.MarginTop = page.MarginBottom = 567;
        result_->Editor().Document().Page = page;
        const TTemplateItem* t = GetTemplateDesc(name);
        if (!t) {
            // Nothing releases busy_ by itself; each way out of the try block must clear it, or
            // later reports would be refused.
            busy_ = false;
            return nullptr;
        }
        TRun run;
        run.Pos = run.From = run.Next = t->Start;
        TakeAttribute(t->Start - 1);
        // No undo is kept of a report being made.
        output_->Editor().Body()->setUndoRedoEnabled(false);
        for (;;) {
            uint32_t id = 0;
            // The search starts at Next and stores the place it finds in at. Running out of
            // markers ends the loop as well as Act does.
            int at = run.Next;
            if (!store_->FootnoteFindNext(id, at)) break;
            run.Pos = at;
            const TBookMarkItem* cmd = id == kNoCommand ? nullptr : FindBMItem(id);
            if (!cmd) {
                run.Next = at + 1; // a footnote of the template's own text
                continue;
            }
            if (Act(*cmd, run)) break;
        }
        result_->PostProcess();
        const std::string rtf = result_->Editor().SaveToBytes(QStringLiteral("RTF"));
        auto stream = std::make_unique<TMemoryStream>();
        stream->WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
        // The editors are emptied only after the RTF has been copied into the stream.
        value_->Editor().Clear();
        output_->Editor().Clear();
        result_->Editor().Clear();
        busy_ = false;
        return stream;
    } catch (...) {
        // The caller frees its objects while the exception passes: none may stay on the stack.
        dataStack_.ClearDataStack();
        busy_ = false;
        throw;
    }
}
