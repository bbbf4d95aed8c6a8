/*
 * Runs a rich-text editor frame: it builds two rulers, the editor and a popup menu, and answers
 * the editor's callbacks. The editor's text is read once, from Loaded when a data object is
 * already set, otherwise from showEvent; the callback for loaded data then sets paper and margins
 * and lays the text out again. The context menu is rebuilt at each opening, and a chosen item
 * comes back through MenuItemClick, which branches on the tag stored in the action. A default text
 * goes into the record's storage first and from there into the editor, so both get the same text.
 * Merge fields are matched against fixed names first and looked up in the record by data type
 * after that.
 */
#include "TextEditorFrame.h"

#include "ILexikon.h"
#include "Options.h"
#include "Review.h"
#include "ReviewVyhlaska.h"
#include "RichFormat.h"
#include "SharedRecords.h"
#include "SpellCheck.h"
#include "TextRuler.h"
#include "TextSections.h"
#include "VXBasic.h"
#include "VXDataClass.h"
#include "VXDataObject.h"
#include "VXException.h"
#include "VXImageList.h"
#include "VXMessageBox.h"
#include "VXPopupMenu.h"
#include "VXRichText.h"
#include "VXStream.h"
#include "WindowHelpers.h"
#include "ZasobnikTextu.h"

#include "RtfStorage.h"

#include <QAction>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

// These tags share one switch in MenuItemClick with the spelling tags 1 to 5, so a new value must
// collide with neither group.
enum : int {
    kTagCut = 10,
    kTagCopy = 11,
    kTagPaste = 12,
    kTagInsertField = 20,
    kTagDefaultText = 30,
};

// An inch has 1440 twips and 2.54 cm, and 1440 / 2.54 = 566.929.
constexpr double kTwipsPerCm = 566.929;
// SetEditorFieldView turns these two marks on for an editable field and off for a read-only one;
// the marks of kLayoutMarks it turns off in both cases.
constexpr uint32_t kEditingMarks = wpShowGridlines | wpShowInvisibleText;
constexpr uint32_t kLayoutMarks = wpShowCR | wpShowFF | wpShowNL | wpShowSPC;

// Reads from the start wherever the stream stood and rewinds it afterwards, so the same stream can
// be read again. A stream with nothing remaining gives an empty string.
std::string ReadAll(TStream& stream) {
    stream.SetPosition(0);
    const int64_t n = stream.Remaining();
    std::string bytes(static_cast<size_t>(std::max<int64_t>(0, n)), '\0');
    if (n > 0) stream.ReadBuffer(bytes.data(), n);
    stream.SetPosition(0);
    return bytes;
}

// The snippet's text as the RTF of a storage (a plain-text snippet becomes one paragraph).
std::string SnippetRtf(TStream& stream) {
    // A temporary editor does the conversion, so the visible editor is not touched by it.
    TWPRichText text;
    text.LoadFromBytes(ReadAll(stream), QStringLiteral("AUTO"));
    return text.RtfText();
}

TVXDataObject* UserOptions() {
    return GetOptions(OPT_USER);
}

// Without user options the result is an empty text, so callers need no test of their own.
TVXString UserText(const char* item) {
    TVXDataObject* user = UserOptions();
    return user ? TVXString(user->GetString(Utf8ToVX(item).c_str())) : TVXString();
}

// No data, a missing record and an empty record all come back as null, which AddresseeName and
// AddressOf turn into an empty text.
TVXDataObject* Record(TVXDataObject* data, const char* item) {
    if (!data) return nullptr;
    TVXDataObject* record = data->GetDataObject(Utf8ToVX(item).c_str());
    return record && !record->IsDataEmptyObject() ? record : nullptr;
}

TVXString AddresseeName(TVXDataObject* record) {
    return record ? FormatAddresseeName(record) : TVXString();
}

TVXString AddressOf(TVXDataObject* record) {
    return record ? FormatAddress(record) : TVXString();
}

QString Decimal(uint64_t value) {
    return QString::number(value);
}

} // namespace

// Overwrites only the margins that have a usable option: NaN or a negative number leaves the
// margin as it was, while 0 is accepted. The caller therefore has to put sensible margins in
// first, as VXRichText1ChangeData does. For example, 2 cm gives 1133.858, rounded to 1134 twips.
void ApplyOptionMargins(TRichPageLayout& page) {
    TVXDataObject* options = GetOptions(OPT_PAGE);
    if (!options) return;
    const auto set = [&](const char* item, int32_t& margin) {
        const double cm = options->GetDouble(item);
        if (!std::isnan(cm) && cm >= 0) margin = static_cast<int32_t>(std::lround(cm * kTwipsPerCm));
    };
    set("Stranka LO", page.MarginLeft);
    set("Stranka PO", page.MarginRight);
    set("Stranka HO", page.MarginTop);
    set("Stranka DO", page.MarginBottom);
}

// The index is the picture's place in the frame's image list. Indexes without a case give a fully
// transparent picture, which keeps the places of the later ones.
QPixmap EditorMenuPicture(int index) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor dark(40, 40, 40), blue(30, 90, 200), green(20, 140, 60), red(200, 30, 30);
    switch (index) {
    case 3: // add to the dictionary: a book with a plus
        p.setPen(dark);
        p.setBrush(QColor(90, 140, 220));
        p.drawRect(2, 2, 9, 12);
        p.setPen(QPen(green, 2));
        p.drawLine(12, 5, 12, 11);
        p.drawLine(9, 8, 15, 8);
        break;
    case 4: // skip: an arrow over a word
        p.setPen(QPen(blue, 2));
        p.drawLine(2, 8, 13, 8);
        p.drawLine(10, 5, 13, 8);
        p.drawLine(10, 11, 13, 8);
        break;
    case 5: // spelling: "abc" with a tick
        p.setPen(dark);
        p.setFont(QFont(QStringLiteral("Arial"), 5));
        p.drawText(QRect(0, 0, 16, 8), Qt::AlignCenter, QStringLiteral("abc"));
        p.setPen(QPen(green, 2));
        p.drawLine(4, 11, 7, 14);
        p.drawLine(7, 14, 13, 8);
        break;
    case 6: // cut: scissors
        p.setPen(QPen(dark, 1));
        p.drawEllipse(2, 10, 4, 4);
        p.drawEllipse(10, 10, 4, 4);
        p.drawLine(5, 10, 11, 2);
        p.drawLine(11, 10, 5, 2);
        break;
    case 7: // copy: two sheets
        p.setPen(dark);
        p.setBrush(Qt::white);
        p.drawRect(2, 2, 8, 10);
        p.drawRect(6, 5, 8, 10);
        break;
    case 8: // paste: a clipboard with a sheet
        p.setPen(dark);
        p.setBrush(QColor(170, 120, 60));
        p.drawRect(2, 2, 10, 12);
        p.setBrush(Qt::white);
        p.drawRect(6, 6, 8, 9);
        break;
    case 9: // default text: a sheet with a red return arrow
        p.setPen(dark);
        p.setBrush(Qt::white);
        p.drawRect(3, 1, 10, 14);
        p.setPen(QPen(red, 2));
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock: the
        // arc starts at the top and runs 270 degrees round to the right-hand side.
        p.drawArc(5, 5, 6, 6, 90 * 16, 270 * 16);
        break;
    default:
        break;
    }
    return pixmap;
}

// Turns the selected text into a field of that name, without one bracket at each end: "[obec]"
// gives "obec", and "[[a]]" gives "[a]". Returns false and leaves the text alone when there is no
// editor, no selection or no name left.
bool InsertSelectionAsField(TVXRichText* e) {
    if (!e) return false;
    QTextEdit* inner = e->Internal();
    const QString saved = e->TextSaveFormat();
    e->SetSaveFormat(QStringLiteral("ANSI"));
    QString name = inner->textCursor().selectedText();
    // Put back before the first early return, so the editor keeps its own save format whichever
    // way the method ends.
    e->SetSaveFormat(saved);
    if (name.isEmpty()) return false;
    if (name.startsWith(QLatin1Char('['))) name.remove(0, 1);
    if (name.endsWith(QLatin1Char(']'))) name.chop(1);
    // Brackets alone name no field: the selection stays as it is.
    if (name.isEmpty()) return false;
    // textCursor() returns a copy, so the cursor has to be handed back after the removal; the
    // field is then inserted at the place the selection left.
    QTextCursor c = inner->textCursor();
    c.removeSelectedText();
    inner->setTextCursor(c);
    e->InsertFieldAtCP(name);
    if (e->MStatus != stEdited) e->SetEdited();
    return true;
}

TFTextEditorFrame::TFTextEditorFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FTextEditorFrame");
    // Qt does not show an explicitly hidden child together with its parent, so the frame waits for
    // a show of its own.
    hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    WPRuler1 = new TWPRuler(Qt::Horizontal, this);
    WPRuler1->setObjectName("WPRuler1");
    layout->addWidget(WPRuler1);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    layout->addLayout(row, 1);
    WPVertRuler1 = new TWPRuler(Qt::Vertical, this);
    WPVertRuler1->setObjectName("WPVertRuler1");
    WPVertRuler1->MarginsDraggable = true;
    row->addWidget(WPVertRuler1);
    VXRichText1 = new TVXRichText(this, this);
    VXRichText1->setObjectName("VXRichText1");
    row->addWidget(VXRichText1, 1);
    VXImageList1 = new TVXImageList(16, 16, this, this);
    VXImageList1->setObjectName("VXImageList1");
    // Added in order from 0, so that a list position equals the index of EditorMenuPicture; the
    // popup menu asks for 6 to 9 by that number.
    for (int i = 0; i < 10; ++i)
        VXImageList1->Add(EditorMenuPicture(i));
    VXPopupMenu1 = new TVXPopupMenu(this, this);
    VXPopupMenu1->setObjectName("VXPopupMenu1");

    TVXRichText* e = VXRichText1;
    e->SetDefaultFont(QStringLiteral("Arial"), 9);
    e->SetZooming(100);
    e->SetViewOptions(kEditingMarks);
    e->SetSaveFormat(QStringLiteral("AUTO"));
    e->SetLoadFormat(QStringLiteral("AUTO"));
    e->WPRuler = WPRuler1;
    WPRuler1->Attach(e);
    WPVertRuler1->Attach(e);
    // The handlers are bound before the first SetLayoutMode below, so that none of its
    // notifications is lost.
    e->OnChangeData = [this](TVXRichText* s, TWPRtfStorage* v, bool loaded) {
        VXRichText1ChangeData(s, v, loaded);
    };
    e->OnSetLayoutMode = [this](TVXRichText* s) { VXRichText1SetLayoutMode(s); };
    e->AfterCompleteWordEvent = [this](TVXRichText* s, QChar& c) { VXRichText1AfterCompleteWordEvent(s, c); };
    e->SetOnSpellCheckWord([this](TVXRichText* s, const QString& word, uint8_t& result) {
        VXRichText1SpellCheckWord(s, word, result);
    });
    e->SetLayoutMode(wplayFullLayout);
    // Called directly as well, so the vertical ruler is right whether or not the setter raised the
    // event. A repeated call only sets the same state again.
    VXRichText1SetLayoutMode(e);

    QTextEdit* inner = e->Internal();
    // With this policy Qt emits the signal instead of opening the text editor's own standard menu.
    inner->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(inner, &QWidget::customContextMenuRequested, this, [this, inner](const QPoint& at) {
        // A click outside the selection puts the caret where the menu's word is.
        QTextCursor c = inner->textCursor();
        const int clicked = inner->cursorForPosition(at).position();
        // Both ends count as inside: with positions 5 to 9 selected, a click at 9 keeps the
        // selection for cut and copy, and a click at 10 drops it and moves the caret.
        if (!c.hasSelection() || clicked < c.selectionStart() || clicked > c.selectionEnd()) {
            c.setPosition(clicked);
            inner->setTextCursor(c);
        }
        PopupAt(inner->viewport()->mapToGlobal(at));
    });
    FollowParent();
}

TFTextEditorFrame::~TFTextEditorFrame() {
    // The editor is a child widget and is destroyed only after this body, so the hook still gets a
    // live object.
    if (auto& hook = DetachEditorHook()) hook(VXRichText1);
}

// One hook serves all frames. It is returned by reference, so it is installed by assigning to the
// result; while it is empty the destructor skips it.
std::function<void(TVXRichText*)>& TFTextEditorFrame::DetachEditorHook() {
    static std::function<void(TVXRichText*)> hook;
    return hook;
}

// Shared by all frames and set by assignment, like the hook above. It receives the field name and
// passes ownership of the editor it makes to the caller; null means there is no fragment.
std::function<std::unique_ptr<TWPRichText>(const QString&)>& TFTextEditorFrame::TemplateFragmentHook() {
    static std::function<std::unique_ptr<TWPRichText>(const QString&)> hook;
    return hook;
}

void TFTextEditorFrame::Loaded() {
    TVXFrame::Loaded();
    // A frame made without a parent has one now.
    FollowParent();
    if (loaded_) return;
    // Without data yet (an owner that binds later), the editor is read when the frame is shown.
    if (!DataObject && !ExtraDataObject) return;
    // Set before the editor loads, so a call that comes back here during the load returns early
    // instead of starting a second one.
    loaded_ = true;
    VXRichText1->Loaded();
}

void TFTextEditorFrame::FinishLoading() {
    Loaded();
}

// The last chance to read the editor, taken even when no data object is set. It calls the base
// class's Loaded, because the frame's own would return before the read in that case.
void TFTextEditorFrame::showEvent(QShowEvent* e) {
    if (!loaded_) {
        TVXFrame::Loaded();
        loaded_ = true;
        VXRichText1->Loaded();
    }
    TVXFrame::showEvent(e);
}

// Keeps the event filter on the current parent only: after a change of parent the former one is
// released, and a repeated call with the same parent does nothing. The frame takes the parent's
// full size at once, because the next resize may be long in coming; a parent with a layout places
// it itself.
void TFTextEditorFrame::FollowParent() {
    QWidget* p = parentWidget();
    if (!p || p == followed_) return;
    if (followed_) followed_->removeEventFilter(this);
    followed_ = p;
    p->installEventFilter(this);
    if (!p->layout()) setGeometry(p->rect());
}

// Serves two watched objects: the editor's viewport, for the first click after a default text was
// put in, and the parent widget, for its resizing.
bool TFTextEditorFrame::eventFilter(QObject* watched, QEvent* e) {
    if (offered_ && e->type() == QEvent::MouseButtonPress && watched == VXRichText1->Internal()->viewport()) {
        // The first press uses up the offer wherever it lands, so later clicks below the text
        // behave as usual.
        offered_ = false;
        QTextEdit* inner = VXRichText1->Internal();
        const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
        QTextCursor end(inner->document());
        end.movePosition(QTextCursor::End);
        // Below the offered text: the typing goes into a new paragraph after it.
        if (at.y() > inner->cursorRect(end).bottom()) {
            VXRichText1->SetFocus();
            // insertBlock leaves this cursor in the new paragraph, and it then becomes the caret.
            // The press is swallowed by returning true, otherwise the editor would handle it too
            // and place the caret by the mouse position.
            end.insertBlock();
            inner->setTextCursor(end);
            return true;
        }
    }
    // The frame fills a parent that does not lay it out itself.
    if (watched == parentWidget() && e->type() == QEvent::Resize && !parentWidget()->layout())
        setGeometry(parentWidget()->rect());
    return TVXFrame::eventFilter(watched, e);
}

// Passes the focus on to the editor together with its reason, so the editor can tell a Tab from a
// click. When the editor is disabled or hidden, the base class handles the event.
void TFTextEditorFrame::focusInEvent(QFocusEvent* e) {
    if (VXRichText1->isEnabled() && VXRichText1->isVisible())
        VXRichText1->setFocus(e->reason());
    else
        TVXFrame::focusInEvent(e);
}

// Binds on demand when neither object is set, then chooses by the editor's data type. The result
// can still be null, and ReplaceDefaultText refuses that.
TVXDataObject* TFTextEditorFrame::EditorData() {
    if (!DataObject && !ExtraDataObject) Bind(true);
    if (VXRichText1->DataObjectType == dotExtra) return static_cast<TVXDataObject*>(ExtraDataObject);
    return DataObject;
}

// Removes only the first '&': "Sou&bor" becomes "Soubor" and "A && B" becomes "A & B".
QString TFTextEditorFrame::RemoveHotkeyMarker(const QString& text) {
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    if (at < 0) return text;
    return text.left(at) + text.mid(at + 1);
}

bool TFTextEditorFrame::ReplaceByDefaultText(TFTextEditorFrame* frame, TVXRichText* control, bool force) {
    return frame && ReplaceDefaultText(frame->EditorData(), control, force);
}

// Puts the default text of the editor's context into the record and the editor. It needs a nonzero
// context, a stored text, a reference and a data object, and returns false when one is missing.
// Without force, a value that the record no longer reports as default is kept, so the valuer's own
// text is not overwritten.
bool ReplaceDefaultText(TVXDataObject* data, TVXRichText* control, bool force) {
    TZasobnikTextu* store = ZasobnikTextu();
    if (!control || !store) return false;
    const uint16_t context = control->GetContext();
    if (context == 0) return false;
    TStream* text = store->GetDefaultText(context);
    if (!text) return false;
    text->SetPosition(0);
    if (control->Reference.isEmpty() || !data) return false;
    const TVXString path = VXFromQString(control->Reference);
    if (!force && !data->IsDefault(path.c_str())) return false;
    uint8_t type = dtRichText;
    // Clears bit 0 alone and keeps the other flags: 7 becomes 6.
    if (uint8_t* flags = data->GetFlagData(path.c_str(), type)) *flags &= static_cast<uint8_t>(~1u);
    TWPRtfStorage*& storage = data->GetRichText(path.c_str());
    if (!storage) return false;
    storage->Clear();
    storage->SetRtfText(SnippetRtf(*text));
    // The editor is filled from the storage and not from the snippet, so both hold the same RTF.
    control->SetRtfText(storage->RtfText());
    return true;
}

// Arms the click handling in eventFilter only when the text was really replaced and the control is
// this frame's own editor. A null frame fails in the first condition, before it is dereferenced.
// Installing the filter again is harmless, as Qt does not call one filter twice for an event.
void TFTextEditorFrame::LoadDefaultText(TFTextEditorFrame* frame, TVXRichText* control) {
    if (!ReplaceByDefaultText(frame, control, false) || control != frame->VXRichText1) return;
    frame->offered_ = true;
    control->Internal()->viewport()->installEventFilter(frame);
}

// Answers one field. Plain values go out through text, while a formatted fragment or the request
// to keep the field goes out through properties of attr. The fixed names come first, so they win
// over a record item of the same name.
void TFTextEditorFrame::MailMergeGetText(TVXRichText*, const QString& fieldName, QString& text,
                                         QTextCharFormat& attr) {
    const auto set = [&](const TVXString& value) { text = VXToQString(value); };
    TVXDataObject* data = DataObject;
    if (fieldName == QStringLiteral("kraj") || fieldName == QStringLiteral("obec")) {
        // Only an appraisal of a report window has a municipality.
        TVXReview* review = GetControlReview(this);
        const char* value = nullptr;
        if (review && review->Lexicon) {
            const HRESULT hr = fieldName == QStringLiteral("kraj") ? review->Lexicon->get_NazevKraje(&value)
                                                                   : review->Lexicon->get_NazevObce(&value);
            // The pointer left by a failed call is not used; the field becomes empty.
            if (hr != S_OK) value = nullptr;
        }
        text = value ? VXToQString(TVXString(value)) : QString();
        return;
    }
    if (fieldName == QStringLiteral("Město a Datum")) {
        TVXString value = UserText("Město v 6 pádě");
        value += ", ";
        if (data) value += data->GetString("Datum vyhotovení"_vx.c_str());
        set(value);
        return;
    }
    if (fieldName == QStringLiteral("Zákon")) {
        TVXReview* review = GetControlReview(this);
        const char* law = review ? LawText(GetReviewVyhlaska(review)) : nullptr;
        if (!law) {
            text.clear();
            return;
        }
        TVXString value = Utf8ToVX(law);
        value += ", podle stavu ke dni ";
        if (data) value += data->GetString("Datum započtení"_vx.c_str());
        value += " "_vx + "Znalecký posudek"_vx + " vypracoval";
        TVXDataObject* user = UserOptions();
        // A nonzero value gives the feminine verb, "vypracovala" instead of "vypracoval"; without
        // user options the masculine form stays.
        if (user && user->GetByte("Pohlaví"_vx.c_str()) != 0) value += "a";
        value += ":";
        set(value);
        return;
    }
    if (fieldName == QStringLiteral("Informace o nemovitosti") || fieldName == QStringLiteral("Obsah")) {
        text.clear();
        auto& hook = TemplateFragmentHook();
        // The generated editor is freed when it goes out of scope, once its text is taken.
        std::unique_ptr<TWPRichText> fragment = hook ? hook(fieldName) : nullptr;
        if (fragment) {
            const std::string rtf = fragment->RtfText();
            // The fragment travels as RTF in a property, because text can carry only plain
            // characters. Without a hook or a fragment the field ends up empty.
            attr.setProperty(RichFormat::MergeValueRtf, QByteArray::fromStdString(rtf));
        }
        return;
    }
    if (fieldName == QStringLiteral("Vlastník")) {
        TVXDataObject* owner = Record(data, "Vlastník");
        TVXString value = AddresseeName(owner);
        const TVXString address = AddressOf(owner);
        // The address and the number each bring their own separator, so a missing one leaves no
        // trailing comma.
        if (!address.IsEmpty()) value += ", "_vx + address;
        const TVXString id = data ? TVXString(data->GetString("Vlastník.IČ"_vx.c_str())) : TVXString();
        if (!id.IsEmpty()) value += ", IČ/RČ: "_vx + id;
        set(value);
        return;
    }
    if (fieldName == QStringLiteral("Objednatel.Jméno"))
        return set(AddresseeName(Record(data, "Objednatel")));
    if (fieldName == QStringLiteral("Objednatel.Adresa")) return set(AddressOf(Record(data, "Objednatel")));
    if (fieldName == QStringLiteral("Znalec.Jméno"))
        return set(AddresseeName(Record(UserOptions(), "Znalec")));
    if (fieldName == QStringLiteral("Znalec.Adresa")) return set(AddressOf(Record(UserOptions(), "Znalec")));
    if (fieldName == QStringLiteral("Znalec.Telefon")) return set(UserText("Telefon"));
    if (fieldName == QStringLiteral("Znalec.e-mail")) return set(UserText("e-mail"));
    if (fieldName == QStringLiteral("osobní číslo znalce")) return set(UserText("Os cislo"));
    if (!data) {
        // No record to look the name up in: the field keeps what it shows.
        attr.setProperty(RichFormat::MergeKeep, true);
        return;
    }
    const TVXString item = VXFromQString(fieldName);
    const char* path = item.c_str();
    // The item's stored type selects the getter, so the number is read at its own width and sign.
    switch (data->TestData(path)) {
    case dtString:
        return set(data->GetString(path));
    case dtByte: {
        const uint8_t v = data->GetByte(path);
        // A value that is_NaN recognises as empty prints as nothing rather than as digits. This
        // holds for all the number types here.
        text = is_NaN(v) ? QString() : Decimal(v);
        return;
    }
    case dtWord: {
        const uint16_t v = data->GetWord(path);
        text = is_NaN(v) ? QString() : Decimal(v);
        return;
    }
    case dtDword: {
        const uint32_t v = data->GetDword(path);
        text = is_NaN(v) ? QString() : Decimal(v);
        return;
    }
    case dtInt8: {
        const int8_t v = data->GetInt8(path);
        // Signed values do not go through Decimal: its unsigned 64-bit parameter would print -1 as
        // 18446744073709551615.
        text = is_NaN(v) ? QString() : QString::number(v);
        return;
    }
    case dtInt16: {
        const int16_t v = data->GetInt16(path);
        text = is_NaN(v) ? QString() : QString::number(v);
        return;
    }
    case dtInt32: {
        const int32_t v = data->GetInt32(path);
        text = is_NaN(v) ? QString() : QString::number(v);
        return;
    }
    default:
        // A type without a case leaves the field's own name as its text.
        text = fieldName;
        return;
    }
}

// Applies the page options to an open editor. The margins are set before the layout mode, because
// setting the mode lays the text out and has to find them. Format 0 is the normal view, 2 the full
// layout; other values, or no program options, give pages with a gap.
void TFTextEditorFrame::ApplyPageSetup() {
    TRichPageLayout& page = VXRichText1->Editor().Document().Page;
    ApplyOptionMargins(page);
    TWPLayoutMode mode = wplayPageGap;
    if (TVXDataObject* program = GetOptions(OPT_PROGRAM)) {
        switch (program->GetByte("Format stranky")) {
        case 0:
            mode = wplayNormal;
            break;
        case 2:
            mode = wplayFullLayout;
            break;
        default:
            mode = wplayPageGap;
            break;
        }
    }
    VXRichText1->SetLayoutMode(mode);
    VXRichText1->Internal()->viewport()->update();
    WPRuler1->update();
    WPVertRuler1->update();
}

void TFTextEditorFrame::SetEditorFieldView(bool readOnly) {
    VXRichText1->SetReadOnly(readOnly);
    uint32_t options = VXRichText1->ViewOptions();
    // Changes only the two editing marks; other view options of the editor survive, except the
    // layout marks removed below.
    options = readOnly ? options & ~kEditingMarks : options | kEditingMarks;
    VXRichText1->SetViewOptions(options & ~kLayoutMarks);
    VXRichText1->Internal()->viewport()->update();
}

void TFTextEditorFrame::VXRichText1ChangeData(TVXRichText* sender, TWPRtfStorage*, bool fromLoaded) {
    // Only data that was just loaded resets the page; other changes keep the layout they have.
    if (!fromLoaded || !sender) return;
    TRichPageLayout& page = sender->Editor().Document().Page;
    page.PageSize = wp_DinA4;
    // A4 in twips: 21.0 cm * 566.929 rounds to 11906 and 29.7 cm to 16838.
    page.PaperWidth = 11906;
    page.PaperHeight = 16838;
    page.Landscape = false;
    // One inch on each side, as the fallback for margins that the options leave unset.
    page.MarginLeft = page.MarginTop = page.MarginRight = page.MarginBottom = 1440;
    ApplyOptionMargins(page);
    // Laid out anew at the page's width.
    sender->SetLayoutMode(sender->LayoutMode());
    WPRuler1->update();
    WPVertRuler1->update();
}

// The vertical ruler belongs to the full layout alone. The editor's pointer is cleared whenever
// the ruler is hidden, so it does not work with an invisible one.
void TFTextEditorFrame::VXRichText1SetLayoutMode(TVXRichText* sender) {
    if (sender && sender->LayoutMode() == wplayFullLayout) {
        WPVertRuler1->show();
        sender->WPVertRuler = WPVertRuler1;
    } else {
        if (sender) sender->WPVertRuler = nullptr;
        WPVertRuler1->hide();
    }
}

// Expands an abbreviation ended by '+' into the stored snippet of the editor's context. Each early
// return leaves lastChar and the text as they were, so an unknown word keeps its '+'.
void TFTextEditorFrame::VXRichText1AfterCompleteWordEvent(TVXRichText* sender, QChar& lastChar) {
    if (!sender || lastChar != QLatin1Char('+')) return;
    TZasobnikTextu* store = ZasobnikTextu();
    if (!store) return;
    int start = 0;
    const QString word = sender->GetCPWord(&start);
    if (word.isEmpty()) return;
    TStream* snippet = store->FindText(sender->GetContext(), VXFromQString(word));
    if (!snippet) return;
    const std::string bytes = ReadAll(*snippet);
    QTextEdit* inner = sender->Internal();
    QTextCursor c = inner->textCursor();
    // One edit block makes the removal and the insertion a single undo step.
    c.beginEditBlock();
    c.setPosition(start);
    // Selects exactly the word: a word of 3 characters starting at 10 is selected from 10 to 13.
    c.setPosition(start + static_cast<int>(word.size()), QTextCursor::KeepAnchor);
    c.removeSelectedText();
    // InsertBytes works at the editor's own cursor, so that cursor is moved to the gap first;
    // after the insertion it is copied back as the visible caret.
    sender->Editor().Cursor() = c;
    sender->Editor().InsertBytes(bytes, QStringLiteral("AUTO"));
    c.endEditBlock();
    inner->setTextCursor(sender->Editor().Cursor());
    // Passes a null character back through the reference in place of the '+', which is not part of
    // the snippet.
    lastChar = QChar();
    inner->viewport()->update();
}

void TFTextEditorFrame::VXRichText1SpellCheckWord(TVXRichText* sender, const QString& word, uint8_t& result) {
    SpellCheckWord(sender, word, result);
}

// Builds the menu from scratch for the present caret and selection. Returns false when the speller
// cannot be loaded, and PopupAt then shows no menu; items already added are cleared at the next
// opening.
bool TFTextEditorFrame::VXPopupMenu1Popup(QObject*) {
    TVXPopupMenu* menu = VXPopupMenu1;
    menu->clear();
    const auto add = [&](const QString& caption, int tag, int icon) {
        QAction* a = menu->addAction(caption);
        a->setData(tag);
        if (icon >= 0) a->setIcon(QIcon(VXImageList1->GetImage(icon)));
        // The action belongs to the menu, so clear() deletes it and the connection goes with it;
        // the captured pointer is not used after that.
        QObject::connect(a, &QAction::triggered, this, [this, a] { MenuItemClick(a); });
        return a;
    };
    const uint16_t context = VXRichText1->GetContext();
    TZasobnikTextu* store = ZasobnikTextu();
    // Offered only when there is a text to restore; MenuItemClick repeats the test before it acts.
    if (context != 0 && store && store->GetDefaultText(context)) {
        add(QStringLiteral("Obnovit defaultní text"), kTagDefaultText, 9);
        menu->addSeparator();
    }
    const bool selected = VXRichText1->Internal()->textCursor().hasSelection();
    add(QStringLiteral("Vyjmout"), kTagCut, 6)->setEnabled(selected);
    add(QStringLiteral("Kopírovat"), kTagCopy, 7)->setEnabled(selected);
    add(QStringLiteral("Vložit"), kTagPaste, 8);
    menu->addSeparator();
    add(QStringLiteral("Vložit jako pole"), kTagInsertField, -1);
    try {
        AddSpellingMenuItems(VXRichText1, menu, [this](QAction* a) { MenuItemClick(a); });
    } catch (const EVXException& e) {
        VXMessageBox(e.Message(), "Chyba"_vx, MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

void TFTextEditorFrame::PopupAt(const QPoint& globalPos) {
    if (VXPopupMenu1Popup(VXPopupMenu1)) VXPopupMenu1->popup(globalPos);
}

// Runs the command whose tag the action carries. A sender that is not an action is ignored, and an
// action without data reads as tag 0, which no case takes.
void TFTextEditorFrame::MenuItemClick(QObject* sender) {
    auto* item = qobject_cast<QAction*>(sender);
    if (!item) return;
    TVXRichText* e = VXRichText1;
    QTextEdit* inner = e->Internal();
    const int tag = item->data().toInt();
    switch (tag) {
    case kTagCut:
        inner->cut();
        break;
    case kTagCopy:
        inner->copy();
        break;
    case kTagPaste:
        inner->paste();
        break;
    case kTagInsertField:
        InsertSelectionAsField(e);
        break;
    case kTagDefaultText: {
        TZasobnikTextu* store = ZasobnikTextu();
        const uint16_t context = e->GetContext();
        if (!store || context == 0 || !store->GetDefaultText(context)) break;
        if (VXMessageBox("Chcete stávající text nahradit přednastaveným textem?"_vx, "Dotaz"_vx,
                         MB_YESNO | MB_ICONQUESTION) != IDYES)
            break;
        // Forced, because the user has just agreed to lose the present text, even one that is no
        // longer the default.
        ReplaceByDefaultText(this, e, true);
        break;
    }
    case kSpellTagNoSuggestions:
    case kSpellTagSuggestion:
    case kSpellTagSkip:
    case kSpellTagAdd:
    case kSpellTagCheck:
        // The item's text is passed along because for a suggestion it is the caption that
        // SpellingCommand needs.
        SpellingCommand(e, tag, item->text());
        break;
    default:
        break;
    }
}
