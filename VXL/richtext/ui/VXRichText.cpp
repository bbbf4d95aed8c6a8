/*
 * Joins a QTextEdit view, a core that holds the document and a bound data object into one
 * rich-text control. View and core work on the same document but keep separate carets, so editing
 * calls copy the caret to the core, let it work and copy the caret back. Loaded brings the stored
 * text in through GetData; gaining focus marks the control as edited, and KillFocus stores the
 * text through SetData. ApplyLayout sets the wrap width and the scroll area, which the paint code
 * uses for drawn pages. Undo entries keep whole texts as RTF, and MakeUndo saves the current text
 * before it restores an older one.
 */
#include "VXRichText.h"

#include "RichFormat.h"
#include "RichPagePainter.h"
#include "RichText.h"
#include "Rtf.h"
#include "RtfStorage.h"
#include "VXConfig.h"
#include "VXDataClassObject.h"
#include "VXFocusWalk.h"
#include "VXStream.h"
#include "VXStyleCollection.h"
#include "VXUndoStack.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QtMath>

namespace {
constexpr uint8_t kRichTextState = 4;
constexpr uint16_t kNoIndex = 65535;
const char* const kRtfMime = "text/rtf";
const char* const kRtfMimeAlt = "application/rtf";
const char* const kRtfMimeOffice = "text/richtext";

// A set inside a function exists from its first use, whatever the order of static initialisation.
// The constructor adds a control and the destructor removes it, so an empty set tells the last one
// that it is the last.
std::set<TVXRichText*>& Existing() {
    static std::set<TVXRichText*> set;
    return set;
}

// The saved states of the undo entries.
class TRichTextState : public TVXUndoState {
public:
    explicit TRichTextState(std::string rtf) { Storage.SetRtfText(std::move(rtf)); }
    TWPRtfStorage Storage;
};
// Carries no text. MakeUndo's cast to TRichTextState gives null for it, so undoing such an entry
// restores nothing.
class TRichEndState : public TVXUndoState {};
} // namespace

const char* const TVXRichText::UndoDescription = "Změna textového editoru";

// ---------------------------------------------------------------------------------------------
// TVXRichText_Internal

TVXRichText_Internal::TVXRichText_Internal(TVXRichText* owner) : QTextEdit(owner), owner_(owner) {
    setFrameShape(QFrame::NoFrame);
    setProperty("VXNavMarks", static_cast<uint32_t>(NAV_CONTROL));
    setAcceptDrops(true);
}

// The fragment goes into a temporary document that first takes over the properties of the source,
// so the RTF is written with those and not with the defaults of an empty document.
std::string TVXRichText_Internal::SelectionRtf(const QTextCursor& selection, const TRichDocument& source) {
    TRichDocument part;
    part.CopyPropertiesFrom(source);
    QTextCursor(part.Body()).insertFragment(selection.selection());
    return WriteRtf(part);
}

// Offers the selection as RTF, HTML and plain text, so that the receiver can take the richest
// format it knows. The plain text is made by reading the RTF back into a separate document, which
// leaves the editor's own untouched.
QMimeData* TVXRichText_Internal::createMimeDataFromSelection() const {
    const QTextCursor c = textCursor();
    if (!c.hasSelection()) return QTextEdit::createMimeDataFromSelection();
    auto* data = new QMimeData;
    const std::string rtf = SelectionRtf(c, owner_->Editor().Document());
    data->setData(QString::fromLatin1(kRtfMime), QByteArray::fromStdString(rtf));
    data->setHtml(c.selection().toHtml());
    // Hidden characters (field openings, commands) stay out of the plain text.
    TRichDocument part;
    ReadRtf(rtf, part);
    data->setText(VisibleText(part.Body()));
    return data;
}

bool TVXRichText_Internal::canInsertFromMimeData(const QMimeData* source) const {
    for (const char* mime : {kRtfMime, kRtfMimeAlt, kRtfMimeOffice})
        if (source->hasFormat(QString::fromLatin1(mime))) return true;
    return QTextEdit::canInsertFromMimeData(source);
}

// The owner may refuse the paste first. The RTF types are then tried in order; data that turns out
// not to be RTF moves on to the next type, and in the end QTextEdit handles what is left, such as
// HTML or plain text.
void TVXRichText_Internal::insertFromMimeData(const QMimeData* source) {
    bool accept = true;
    owner_->BeforePaste(source, accept);
    if (!accept || isReadOnly()) return;
    for (const char* mime : {kRtfMime, kRtfMimeAlt, kRtfMimeOffice}) {
        if (!source->hasFormat(QString::fromLatin1(mime))) continue;
        const QByteArray bytes = source->data(QString::fromLatin1(mime));
        TRichDocument part;
        if (ReadRtf(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), part) ==
            TRtfReadResult::NotRtf)
            continue;
        // The tags are cleared on the temporary document, before the insertion, so paragraphs
        // already in the editor keep theirs.
        TVXRichText::ClearParTags(part.Body());
        QTextCursor c = textCursor();
        c.insertFragment(QTextDocumentFragment(part.Body()));
        setTextCursor(c);
        // Inserted hidden text has to get the look that the current view options ask for.
        ApplyHiddenTextLook(document(), owner_->ViewOptions() & wpShowInvisibleText);
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

bool TVXRichText_Internal::event(QEvent* e) {
    // The library's messages are the owner's.
    if (owner_ && dynamic_cast<TVXMessageEvent*>(e)) return owner_->event(e);
    // Keys go through the control's handling before the editor's own.
    if (owner_ && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) &&
        owner_->InnerKeyEvent(static_cast<QKeyEvent*>(e)))
        return true;
    return QTextEdit::event(e);
}

void TVXRichText_Internal::paintEvent(QPaintEvent* e) {
    TRichPagePainter* pages = RichPagePainter();
    if (owner_->LayoutMode() == wplayFullLayout && pages) {
        // The painter ends with this block, before QTextEdit opens its own on the same viewport; a
        // paint device takes one painter at a time. The pages come first so that the text is drawn
        // over them.
        QPainter p(viewport());
        const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
        // The painter is moved to document coordinates and the area to repaint is moved the
        // opposite way: scrolled down by 300 pixels, the top of the viewport asks for the pages
        // from y = 300.
        p.translate(-offset);
        pages->PaintPages(p, owner_->Editor().Document(), QRectF(e->rect().translated(offset)),
                          owner_->Zooming() / 100.0);
    }
    QTextEdit::paintEvent(e);
}

// ---------------------------------------------------------------------------------------------
// TVXRichText

TVXRichText::TVXRichText(QWidget* parent, TVXComponent* owner) : QFrame(parent), TVXWinControl(this, owner) {
    Tag = TAG_VX_RICHTEXT;
    NavMarks = NAV_CONTROL;
    // Remembered now because Owner() may become null later; ProviderAlive below needs to tell a
    // control whose owner has gone from one that never had an owner.
    hadOwner_ = Owner() != nullptr;
    setFrameShape(QFrame::StyledPanel);

    inner_ = new TVXRichText_Internal(this);
    // The view shows the core's own document and not a copy, so edits on either side are seen by
    // both, and a cursor of one is valid in the other.
    inner_->setDocument(core_.Editor().Body());
    inner_->setGeometry(contentsRect());
    setFocusProxy(inner_);
    setCursor(Qt::IBeamCursor);
    inner_->viewport()->installEventFilter(this);

    Existing().insert(this);
    TRichPageLayout& page = core_.Editor().Document().Page;
    page.PageSize = wp_DinA4;
    // 1440 twips are one inch.
    page.MarginLeft = page.MarginTop = page.MarginRight = page.MarginBottom = 1440;

    SetDefaultFont(core_.DefaultFontName, core_.DefaultFontSize);
    SetColor(GetSystemColor(COLOR_WINDOW));
    SetUseGlobalStyCol(true);

    // OnMailMergeGetText is looked up at each call, so a handler assigned after construction still
    // works.
    core_.OnMailMergeGetText = [this](const QString& name, QString& text, QTextCharFormat& attr) {
        if (OnMailMergeGetText) OnMailMergeGetText(name, text, attr);
    };
    // A control whose owning form went keeps no provider of that form's.
    core_.ProviderAlive = [this] { return !hadOwner_ || Owner() != nullptr; };
    core_.Editor().OnTextReplaced = [this] {
        inner_->moveCursor(QTextCursor::Start);
        // A text loaded whole is checked whole.
        RecheckSpelling();
    };

    connect(inner_, &QTextEdit::textChanged, this, [this] {
        AutoSizeHeight();
        if (OnChange) OnChange(this);
    });
    connect(inner_->document(), &QTextDocument::blockCountChanged, this,
            [this, blocks = 1](int count) mutable {
                // blocks holds the count from the last signal. Growth while the editor has the
                // focus is taken for a new paragraph made by the user; loading text without the
                // focus, or removing paragraphs, just updates the count.
                if (count > blocks && inner_->hasFocus()) NewParCreated(inner_->textCursor().blockNumber());
                blocks = count;
            });
    // What is typed beside a merge field is text of its own, not part of the field.
    connect(inner_, &QTextEdit::currentCharFormatChanged, this, [this](const QTextCharFormat& current) {
        if (!current.hasProperty(RichFormat::MergeField) && !current.hasProperty(RichFormat::FieldStart))
            return;
        QTextCharFormat plain = current;
        // Hidden is cleared only for a field opening, which carries it as part of the field. Text
        // that is hidden for its own sake keeps the property.
        if (current.boolProperty(RichFormat::FieldStart)) plain.clearProperty(RichFormat::Hidden);
        plain.clearProperty(RichFormat::MergeField);
        plain.clearProperty(RichFormat::FieldStart);
        inner_->setCurrentCharFormat(plain);
    });
    connect(inner_, &QTextEdit::selectionChanged, this, [this] {
        if (OnChangeSelection) OnChangeSelection(this);
    });
    // The inner editor holds the focus, so its changes are the control's.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // The control and its inner editor count as one, so focus passing between them neither
        // stores the text nor starts a new edit.
        const auto mine = [this](QWidget* w) { return w && (w == this || w == inner_); };
        if (mine(old) && !mine(now)) KillFocus(now);
        // Handlers run by KillFocus may move the focus again. The check makes sure that the widget
        // announced by the signal still has it.
        if (mine(now) && !mine(old) && QApplication::focusWidget() == now) FocusGained(old);
    });
    // The pages reach above and left of the text: Qt's ranges, set anew on every layout, grow.
    for (QScrollBar* bar : {inner_->horizontalScrollBar(), inner_->verticalScrollBar()})
        connect(bar, &QScrollBar::rangeChanged, this, [this] { ExtendScrolling(); });
    ApplyLayout();
}

// Widens the scroll ranges from the text to the paper around it. It runs on rangeChanged and
// changes ranges itself, so it sets a range only where it differs and the chain of signals comes
// to an end.
void TVXRichText::ExtendScrolling() {
    QScrollBar* h = inner_->horizontalScrollBar();
    QScrollBar* v = inner_->verticalScrollBar();
    if (pageArea_.isNull()) {
        // Without drawn pages a negative minimum, left from an earlier page view, goes back to 0.
        if (h->minimum() < 0) h->setMinimum(0);
        if (v->minimum() < 0) v->setMinimum(0);
        return;
    }
    // The maximum is the scroll value at which the right edge of the paper meets that of the
    // viewport: an edge at 900 in a viewport 600 wide needs at least 300. A larger range set by Qt
    // is kept.
    const int right = qMax(h->maximum(), pageArea_.right() - inner_->viewport()->width());
    if (h->minimum() != pageArea_.left() || h->maximum() != right) h->setRange(pageArea_.left(), right);
    if (v->minimum() != pageArea_.top()) v->setMinimum(pageArea_.top());
}

TVXRichText::~TVXRichText() {
    // Done first, as deleting the inner editor can move the focus and would call handlers on a
    // control already half destroyed.
    disconnect(qApp, nullptr, this, nullptr);
    Existing().erase(this);
    try {
        // The control has left the set by now, so the set is empty when this is the last one, and
        // the paragraph tags are saved once.
        if (Existing().empty()) SaveParTags();
        core_.Editor().OnTextReplaced = nullptr;
        // The view goes before the document it shows; its viewport, destroyed with it, must not
        // reach this control's filter half-way through.
        inner_->viewport()->removeEventFilter(this);
        DropSpellMarker();
        delete inner_;
        inner_ = nullptr;
    } catch (...) {
        // Nothing may leave a destructor.
    }
}

const std::set<TVXRichText*>& TVXRichText::ExistingRichTexts() {
    return Existing();
}

TVXStyleCollection* TVXRichText::GlobalStyleCollection() {
    // The leading :: picks the free function; without it this method would call itself.
    return ::GlobalStyleCollection();
}

// May return null, so callers test the result before they use it.
TVXDataObject* TVXRichText::BoundObject() const {
    if (DataObjectType == dotExtra) return static_cast<TVXDataObject*>(GetExtraDataObject(Owner()));
    return GetDataObject(Owner());
}

TVXString TVXRichText::Path() const {
    return VXFromQString(Reference);
}

// Must run before a core call that works at the caret or on the selection, as the core does not
// see the view's caret moving. CaretToView is the way back, and without it the view would keep its
// old position.
void TVXRichText::CaretToCore() {
    core_.Editor().Cursor() = inner_->textCursor();
}

void TVXRichText::CaretToView() {
    inner_->setTextCursor(core_.Editor().Cursor());
}

// Prepares the control once its properties are set. Zoom and font come before the data, so the
// text arrives in an editor that already has its final look. In cfNormal the data is read and then
// announced as loaded, not as changed by the user.
void TVXRichText::Loaded() {
    inner_->setCursor(cursor());
    inner_->document()->setModified(false);
    inner_->moveCursor(QTextCursor::Start);
    if (TVXDataObject* data = BoundObject(); data && !Reference.isEmpty()) {
        uint8_t type = 11;
        const uint8_t* flags = data->GetFlagData(Path().c_str(), type, kNoIndex);
        // Bit 0 asks for a default text; SetData clears it once a value has been stored.
        if (flags && (*flags & 1) && OnSetDefaultText) OnSetDefaultText(this);
    }
    if (Globals) {
        if (Globals->DefaultZoomOn) SetZooming(Globals->DefaultZoom);
        if (core_.UseGlobalDefaultFont) {
            core_.TakeGlobalDefaultFont();
            SetDefaultFont(core_.DefaultFontName, core_.DefaultFontSize);
        }
    }
    if (ControlFunction == cfNormal) {
        GetData();
        ChangeData(true);
    }
}

// Shows the stored value, or an empty text if there is none. Without a reference or a data object
// the editor is left as it is.
void TVXRichText::GetData() {
    TVXDataObject* data = BoundObject();
    if (Reference.isEmpty() || !data) return;
    const TWPRtfStorage* value = data->GetRichText(Path().c_str(), kNoIndex);
    SetRtfText(value ? value->RtfText() : std::string());
    MergeAndScroll();
    // The shown text is where the editor's own undo begins.
    inner_->document()->clearUndoRedoStacks();
}

// Stores the given value, or the editor's own text when value is null, as KillFocus does. It
// returns false and stores nothing without a reference, for an empty data object or for one that
// is not a TVXDataClassObject. The handlers run after the store, so they read the new value.
bool TVXRichText::SetData(void* value, eSetOperation) {
    TVXDataObject* data = BoundObject();
    if (Reference.isEmpty() || !data || data->IsDataEmptyObject() || !dynamic_cast<TVXDataClassObject*>(data))
        return false;
    const TVXString path = Path();
    TWPRtfStorage stored;
    // Merge fields are stored as their values show, whatever the view.
    stored.SetRtfText(value ? static_cast<const TWPRtfStorage*>(value)->RtfText() : core_.RtfTextAsValues());
    data->SetRichText(path.c_str(), &stored, kNoIndex);
    uint8_t type = 11;
    if (uint8_t* flags = data->GetFlagData(path.c_str(), type, kNoIndex)) *flags &= ~1u;
    if (OnChangeData) OnChangeData(this, data->GetRichText(path.c_str(), kNoIndex), false);
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
    return true;
}

// Announces the value without storing it. The global handler is skipped on loading, so filling a
// form does not count as a change of data.
void TVXRichText::ChangeData(bool onLoad) {
    TVXDataObject* data = BoundObject();
    if (!Reference.isEmpty() && data && OnChangeData)
        OnChangeData(this, data->GetRichText(Path().c_str(), kNoIndex), onLoad);
    if (!onLoad && Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
}

// The status is set before the handlers run, and KillFocus stores the text only in this status.
void TVXRichText::SetEdited() {
    MStatus = stEdited;
    if (Globals) {
        SetColor(Globals->EditColor);
        SetFontColor(Globals->EditTextColor);
    }
    if (OnEdited) OnEdited(this);
    if (Globals && Globals->OnControlEdited) Globals->OnControlEdited(this);
}

void TVXRichText::SetActive() {
    MStatus = stActive;
    if (OnActive) OnActive(this);
    if (Globals && Globals->OnControlActive) Globals->OnControlActive(this);
}

void TVXRichText::SetInactive() {
    MStatus = stInactive;
    if (OnInactive) OnInactive(this);
    if (Globals && Globals->OnControlLeave) Globals->OnControlLeave(this);
}

bool TVXRichText::KillFocus(QWidget* receiving) {
    // Another program took the focus: the text stays as it is, still being edited.
    if (!receiving) return true;
    // storing_ stops a second store when a handler called by SetData moves the focus and leads
    // back here.
    if (MStatus == stEdited && !storing_) {
        storing_ = true;
        SetData(nullptr, soNormalSet);
        storing_ = false;
    }
    // A commit while the focus stays (auto-save, a command) keeps the editing going.
    if (receiving != this && !isAncestorOf(receiving)) SetInactive();
    return true;
}

void TVXRichText::FocusGained(QWidget*) {
    QWidget* f = QApplication::focusWidget();
    if (f == this || f == inner_) SetEdited();
}

uint16_t TVXRichText::GetContext() {
    // Without a handler the context is 0. A handler gets the last value by reference and may leave
    // it as it is.
    if (!OnGetContext) {
        context_ = 0;
        return 0;
    }
    OnGetContext(this, context_);
    return context_;
}

void TVXRichText::SetFocus() {
    inner_->setFocus(Qt::OtherFocusReason);
}

bool TVXRichText::CanFocus() const {
    return isVisible() && isEnabled() && window()->isVisible();
}

void TVXRichText::Assign(const TVXRichText* source) {
    // Assigning a control to itself is ignored. The formats and view options go first, so that the
    // text arrives under the settings of the source.
    if (!source || source == this) return;
    SetSaveFormat(source->TextSaveFormat());
    SetLoadFormat(source->TextLoadFormat());
    SetViewOptions(source->ViewOptions());
    SetRtfText(source->RtfText());
}

// Climbs the parents up to the owner's widget, which is itself not examined; without an owner the
// search runs to the top window. Null means that the control is on no page control.
QWidget* TVXRichText::GetParentPageControl() const {
    const QWidget* stop = Owner() ? Owner()->Widget() : nullptr;
    for (QWidget* p = parentWidget(); p && p != stop; p = p->parentWidget())
        if (VXTag(p) == TAG_VX_PAGECONTROL) return p;
    return nullptr;
}

void TVXRichText::LoadFromStream(TStream& stream) {
    core_.LoadFromStream(stream);
}

void TVXRichText::LoadFromStreamNoStyleSync(TStream& stream) {
    core_.LoadFromStreamNoStyleSync(stream);
}

void TVXRichText::LoadFromBuffer(const char* buffer, int64_t length) {
    core_.LoadFromBuffer(buffer, length);
}

void TVXRichText::LoadFlowTextFromStream(TStream& stream) {
    // Only the text: page layout, headers and footers stay this editor's.
    const int64_t left = stream.Remaining();
    // Takes what is left from the stream's current position, so data already read by the caller is
    // not included.
    std::string bytes(static_cast<size_t>(left), '\0');
    if (left > 0) stream.ReadBuffer(bytes.data(), left);
    inner_->document()->clear();
    // The cursor is made anew at the start of the emptied document, and the text is inserted
    // there.
    core_.Editor().Cursor() = QTextCursor(inner_->document());
    core_.Editor().InsertBytes(bytes, TextLoadFormat());
    SyncStylesWithGlobalStyCol();
}

void TVXRichText::LoadFromStreamWithReader(TStream& stream,
                                           const std::function<std::string(TStream&)>& reader) {
    // The reader turns the stream into bytes in the load format. Without one the stream is loaded
    // directly.
    if (!reader) return LoadFromStreamNoStyleSync(stream);
    core_.Editor().LoadFromBytes(reader(stream), TextLoadFormat());
    SyncStylesWithGlobalStyCol();
}

void TVXRichText::LoadFromFile(const QString& fileName) {
    core_.LoadFromFile(fileName);
}

void TVXRichText::InsertFile(const QString& fileName) {
    CaretToCore();
    core_.InsertFile(fileName);
    CaretToView();
}

void TVXRichText::LoadFromFileWithClear(const QString& fileName) {
    core_.LoadFromFileWithClear(fileName);
}

void TVXRichText::ResetToDefaultFont() {
    core_.ResetToDefaultFont();
    CaretToView();
}

void TVXRichText::ChangeAttrOfWord(const QString& word, const QTextCharFormat& attr, uint32_t kinds) {
    core_.ChangeAttrOfWord(word, attr, kinds);
}

void TVXRichText::NewTable(const QString& name, int32_t cols, int32_t rows, int32_t width) {
    CaretToCore();
    core_.NewTable(name, cols, rows, width);
    CaretToView();
}

void TVXRichText::FootNoteInsert(QChar mark, int32_t number, const QString& text) {
    CaretToCore();
    core_.FootNoteInsert(mark, number, text);
    CaretToView();
}

void TVXRichText::SetFieldViewMode(TVXFieldViewMode mode) {
    if (mode == core_.FieldViewMode()) return;
    // Setting the caret can scroll the view to it. The scroll positions are kept and put back, so
    // the user still sees the same place after the fields have changed their display.
    const int h = inner_->horizontalScrollBar()->value(), v = inner_->verticalScrollBar()->value();
    CaretToCore();
    core_.SetFieldViewMode(mode);
    CaretToView();
    inner_->horizontalScrollBar()->setValue(h);
    inner_->verticalScrollBar()->setValue(v);
}

// Refreshes the merge fields without moving the user's view, which is why the scroll positions are
// saved here too.
void TVXRichText::MergeAndScroll() {
    const int h = inner_->horizontalScrollBar()->value(), v = inner_->verticalScrollBar()->value();
    CaretToCore();
    core_.MergeAndScroll();
    CaretToView();
    inner_->horizontalScrollBar()->setValue(h);
    inner_->verticalScrollBar()->setValue(v);
    inner_->viewport()->update();
}

void TVXRichText::InsertFieldAtCP(const QString& name) {
    CaretToCore();
    core_.InsertFieldAtCP(name);
    CaretToView();
    inner_->viewport()->update();
}

void TVXRichText::InputField(QChar opening, const QString& text, const QString& name) {
    CaretToCore();
    core_.InputField(opening, text, name);
    CaretToView();
}

void TVXRichText::HideFieldDelimeters() {
    core_.HideFieldDelimeters();
    inner_->viewport()->update();
}

void TVXRichText::ShowFieldDelimeters() {
    core_.ShowFieldDelimeters();
    inner_->viewport()->update();
}

// The layout is applied also when the mode stays the same, but the handler hears about real
// changes only.
void TVXRichText::SetLayoutMode(TWPLayoutMode mode) {
    const TWPLayoutMode old = core_.Editor().LayoutMode;
    core_.Editor().LayoutMode = mode;
    ApplyLayout();
    if (old != mode && OnSetLayoutMode) OnSetLayoutMode(this);
}

void TVXRichText::SetZooming(int32_t percent) {
    // Limits the zoom to 10 to 500 per cent: 0 becomes 10 and 1000 becomes 500. ApplyLayout and
    // paintEvent divide by 100 to get a factor above zero.
    core_.Editor().Zooming = qBound(10, percent, 500);
    ApplyLayout();
}

void TVXRichText::SetViewOptions(uint32_t options) {
    core_.Editor().SetViewOptions(options);
    inner_->viewport()->update();
}

// Has to run again after a change of layout mode, zoom or word wrap, since the wrap width and the
// page area are computed here and not on painting.
void TVXRichText::ApplyLayout() {
    const TWPRichText& e = core_.Editor();
    if (e.LayoutMode == wplayFullLayout) {
        // The text runs at the page's text width; the page painter, where installed, draws the pages.
        const TRichPageLayout& page = e.Document().Page;
        const double zoom = e.Zooming / 100.0;
        // The paper size is kept upright, so landscape takes the height as the width. Paper of
        // 12240 x 15840 twips with side margins of 1440 leaves 9360 for the text upright and 12960
        // in landscape.
        const int32_t width =
            (page.Landscape ? page.PaperHeight : page.PaperWidth) - page.MarginLeft - page.MarginRight;
        // With pages drawn the text fills the text area, and the view scrolls to the paper's edges.
        const bool pages = RichPagePainter() != nullptr;
        // The width is scaled by the zoom and held to at least one pixel, so margins wider than
        // the paper cannot give a negative value. With drawn pages the editor's margin is added on
        // both sides, because it lies inside the wrap width and would narrow the lines.
        inner_->setLineWrapMode(QTextEdit::FixedPixelWidth);
        inner_->setLineWrapColumnOrWidth(qMax(1, static_cast<int>(RichFormat::TwipsToPixels(width) * zoom +
                                                                  (pages ? 2 * kRichEditorMargin : 0))));
        if (pages) {
            // The area starts one gap above and left of the paper, and rounding goes outwards so
            // that no edge is cut off. The bottom stays 0 because ExtendScrolling does not use it;
            // the text itself sets the lower end.
            const QPointF origin = RichPageOrigin(page, zoom) - QPointF(kRichPageGap, kRichPageGap);
            pageArea_ = QRect(QPoint(qFloor(origin.x()), qFloor(origin.y())),
                              QPoint(qCeil(RichPageRight(page, zoom)), 0));
        } else {
            pageArea_ = {};
        }
    } else {
        pageArea_ = {};
        inner_->setLineWrapMode(e.WordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    }
    ExtendScrolling();
    // The minimum is known only after ExtendScrolling. Starting from it shows the corner of the
    // first page instead of the first line of text.
    if (!pageArea_.isNull()) {
        inner_->horizontalScrollBar()->setValue(inner_->horizontalScrollBar()->minimum());
        inner_->verticalScrollBar()->setValue(inner_->verticalScrollBar()->minimum());
    }
}

const QTextDocument* TVXRichText::Header() const {
    return core_.Editor().Document().HeaderFooter(TRichDocument::hfHeaderAll);
}

void TVXRichText::SetRtfText(std::string_view rtf) {
    core_.SetRtfText(rtf);
    AutoSizeHeight();
}

void TVXRichText::SetWordWrap(bool value) {
    core_.Editor().WordWrap = value;
    ApplyLayout();
}

void TVXRichText::SetEditBoxModes(uint32_t modes) {
    core_.Editor().EditBoxModes = modes;
    AutoSizeHeight();
}

void TVXRichText::SetReadOnly(bool value) {
    ReadOnly = value;
    inner_->setReadOnly(value);
}

// The font goes to four places: the core's defaults, the attributes for new text, the widget and
// the document. Text with a font of its own keeps it, because a document's default font applies
// where a format names none.
void TVXRichText::SetDefaultFont(const QString& name, double size) {
    core_.DefaultFontName = name;
    core_.DefaultFontSize = size;
    core_.Editor().CurrAttr.setFontFamilies({name});
    core_.Editor().CurrAttr.setFontPointSize(size);
    QFont f(name);
    f.setPointSizeF(size);
    setFont(f);
    inner_->document()->setDefaultFont(f);
}

void TVXRichText::SetWidth(int w) {
    // With these alignments the parent decides the width, so the call is ignored; SetHeight does
    // the same for those that fix the height. AutoSize is off during the resize and then gets its
    // former value back.
    if (Align == alTop || Align == alBottom || Align == alClient) return;
    const bool autoSize = AutoSize;
    AutoSize = false;
    resize(w, height());
    // A hidden widget gets its resize event only when shown.
    inner_->setGeometry(contentsRect());
    AutoSize = autoSize;
}

void TVXRichText::SetHeight(int h) {
    if (Align == alLeft || Align == alRight || Align == alClient) return;
    const bool autoSize = AutoSize;
    AutoSize = false;
    resize(width(), h);
    inner_->setGeometry(contentsRect());
    AutoSize = autoSize;
}

// Works only with wpemAutoSizeHeight set. A text 200.6 pixels high rounds to 201, and a frame of 1
// pixel gives 201 + 2 + 4 = 207. The height is set only when it differs, which avoids needless
// resizing on each change of the text.
void TVXRichText::AutoSizeHeight() {
    if (!(core_.Editor().EditBoxModes & wpemAutoSizeHeight) || !inner_) return;
    const int text = static_cast<int>(inner_->document()->documentLayout()->documentSize().height() + 0.5);
    const int h = text + 2 * frameWidth() + 4;
    if (h != height()) SetHeight(h);
}

void TVXRichText::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    // inner_ is null before the constructor has made it and after the destructor has deleted it.
    if (inner_) inner_->setGeometry(contentsRect());
}

bool TVXRichText::event(QEvent* e) {
    // A key the inner editor leaves while handling it for the control ends here.
    if (innerKey_ && e->type() == QEvent::KeyPress) return true;
    if (ControlEvent(e)) return true;
    return QFrame::event(e);
}

// Hands a key back to the inner editor for its standard handling. Qt passes an unaccepted key on
// to the parent, which is this control; innerKey_ makes event() swallow it there, so it does not
// go round again. The former value is restored to allow nested calls.
void TVXRichText::InheritedKeyPress(QKeyEvent* e) {
    const bool was = innerKey_;
    innerKey_ = true;
    QCoreApplication::sendEvent(inner_, e);
    innerKey_ = was;
}

void TVXRichText::BeforePaste(const QMimeData* data, bool& accept) {
    if (OnBeforePasteEvent) OnBeforePasteEvent(this, data, accept);
}

void TVXRichText::NewParCreated(int paragraph) {
    // The new paragraph gets tag 0 before the handler runs, so a tag set by the handler stays.
    SetParTag(inner_->textCursor().block(), 0);
    if (OnNewParCreatedEvent) OnNewParCreatedEvent(this, paragraph);
}

// ---------------------------------------------------------------------------------------------
// Undo

void TVXRichText::CreateUndo(uint8_t kind) {
    // SaveUndoState takes no argument and reads the kind from here, so it must be set before the
    // inherited call.
    pendingUndoKind_ = kind;
    TVXWinControl::CreateUndo(kind, kRichTextState, UndoDescription);
}

// A group end needs no text; any other kind saves the whole current text as RTF.
TVXUndoState* TVXRichText::SaveUndoState() {
    switch (pendingUndoKind_) {
    case uikGroupEnd:
        return new TRichEndState;
    default:
        return new TRichTextState(core_.RtfText());
    }
}

// Adds the given text as a step entry of its own. It uses Globals and the undo stack unchecked, so
// the caller has to test both, as MakeUndo does.
void TVXRichText::AddStepEntry(std::string rtf) {
    TVXUndoItem item;
    item.Window = this;
    item.Source = kRichTextState;
    item.Kind = uikStep;
    item.State = new TRichTextState(std::move(rtf));
    item.Form = GetOwnerForm(Owner());
    item.Description = UndoDescription;
    Globals->UndoStack->AddItem(&item);
}

// Restores the text of an entry after saving the current one for the way back. A handler in
// OnMakeUndo replaces all of this, including the removal of the entry.
void TVXRichText::MakeUndo(TVXUndoItem* entry, bool remove) {
    if (!Globals || !Globals->UndoStack || !entry) return;
    TVXUndoStack* stack = Globals->UndoStack;
    if (OnMakeUndo) {
        OnMakeUndo(this, entry, stack);
        return;
    }
    // Null for a group end and for an entry without a state; no text is restored then.
    const auto* saved = dynamic_cast<const TRichTextState*>(entry->State);
    if (entry->Kind == uikStep) {
        // The text before the step's edits comes back; the text now is the way back, an entry of
        // the other list.
        if (saved) {
            // The old text is copied out before the stack is changed, and the current text is
            // saved before SetRtfText overwrites it.
            const std::string text = saved->Storage.RtfText();
            AddStepEntry(core_.RtfText());
            SetRtfText(text);
        }
        SetFocus();
        SetActive();
    } else if (saved) {
        const std::string text = saved->Storage.RtfText();
        // The text as it is now, for the way back.
        const bool open = stack->GroupOpen;
        // The group counts as open while the entry is made and then gets its former state back, so
        // undoing does not alter the caller's grouping.
        stack->GroupOpen = true;
        CreateUndo(uikChange);
        stack->GroupOpen = open;
        SetRtfText(text);
        // Qt's own undo history belongs to the text just replaced, so it starts anew with the
        // restored one.
        inner_->document()->clearUndoRedoStacks();
    }
    if (remove) stack->RemoveItem(entry);
}
