// The profile manager's tools for the variants' texts: template commands, paragraphs and tables,
// page fields, tagged pictures, the search through all variants and the export as RTF files.

#include "Profil.h"
#include "Vyhledat.h"

#include "RichFormat.h"
#include "RichPages.h"
#include "RichPicture.h"
#include "RichText.h"
#include "SouborProfilu.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXListBox.h"
#include "VXMessageBox.h"
#include "VXPath.h"
#include "VXRichText.h"
#include "VXRichTextCore.h"
#include "VXStatusBar.h"
#include "VXStream.h"
#include "VXTreeView.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <system_error>

namespace {

// An inch has 1440 twips and 2.54 cm, and 1440 / 2.54 gives this factor. The size tools divide by
// it to show centimetres and multiply by it to store them: 5 cm is stored as 2835 twips and reads
// back as 5.00.
constexpr double kTwipsPerCm = 566.929;

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Follows direct changes to the Qt document. The look of hidden text is worked out again from the
// editor's current view option, so a new option has to be set before this call.
void Refresh(TVXRichText* editor) {
    ApplyHiddenTextLook(editor->Internal()->document(), editor->ViewOptions() & wpShowInvisibleText);
    editor->Internal()->viewport()->update();
}

// One of the three signs is enough, so a picture without a tag still counts as an object.
bool IsObject(const QTextCharFormat& f) {
    return f.isImageFormat() || f.hasProperty(RichFormat::ObjectTag) || f.hasProperty(RichFormat::ObjectName);
}

// With a selection the cursor stands behind the character, and Qt's charFormat() reports the
// character before the cursor, so the result describes the character at position. The caller has
// to make sure that position + 1 still lies in the document.
QTextCursor CharAt(QTextDocument* doc, int position) {
    QTextCursor c(doc);
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    return c;
}

// Folders of the export, made with their parents; a failure raises.
void MakeFolders(const TVXString& folder) {
    // A folder that already exists is no error here, so the export can ask for the same template
    // folder once per variant.
    std::error_code error;
    std::filesystem::create_directories(NativePath(folder), error);
    if (error) throw EVXException("Složku "_vx + folder + " nelze vytvořit."_vx);
}

// Numbers of the size entries: a decimal point or comma, nothing else around.
bool ReadCentimetres(const QString& text, double& value) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    value = t.toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace

// ---- commands and view ------------------------------------------------------------------------

void TFProfil::OznacitPrikazClick(bool hidden) {
    // Merging touches the one property set here and leaves font and colours alone. A merge cannot
    // remove a property, so unmarking stores false. With a selection the mark goes onto the
    // selected text, without one onto what is typed next.
    QTextCharFormat f;
    f.setProperty(RichFormat::Hidden, hidden);
    VXRichText1->Internal()->mergeCurrentCharFormat(f);
    Refresh(VXRichText1);
    VXRichText1->SetFocus();
    if (VXRichText1->isEnabled()) SetChanged(true);
}

void TFProfil::ShowCommandsClick() {
    // The view is no change of the data.
    const bool was = changeHandling_;
    // The former value is put back at the end instead of true, so a caller that has already
    // switched the handling off keeps it off.
    changeHandling_ = false;
    const uint32_t v = VXRichText1->ViewOptions();
    // One bit is switched; the other view options, such as the gridlines, keep their state.
    VXRichText1->SetViewOptions(CBShowCommands->GetChecked() ? v | wpShowInvisibleText
                                                             : v & ~wpShowInvisibleText);
    Refresh(VXRichText1);
    changeHandling_ = was;
}

void TFProfil::ShowGridlinesClick() {
    const bool was = changeHandling_;
    changeHandling_ = false;
    const uint32_t v = VXRichText1->ViewOptions();
    // No Refresh is needed here, as the look of hidden text does not depend on the gridlines bit.
    VXRichText1->SetViewOptions(CBShowGridlines->GetChecked() ? v | wpShowGridlines : v & ~wpShowGridlines);
    changeHandling_ = was;
}

// ---- paragraphs and tables --------------------------------------------------------------------

void TFProfil::PageBreakClick(bool set) {
    if (!VXRichText1->isEnabled()) return;
    // A separate cursor without a selection limits the change to the paragraph holding the
    // editor's cursor, even when several are selected, and leaves the user's selection as it is.
    QTextCursor c(VXRichText1->Internal()->document());
    c.setPosition(VXRichText1->Internal()->textCursor().position());
    // setBlockFormat() replaces the whole format, so the change starts from a copy of the present
    // one to keep alignment, indents and the rest.
    QTextBlockFormat f = c.blockFormat();
    f.setPageBreakPolicy(set ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
    c.setBlockFormat(f);
    SetChanged(true);
}

void TFProfil::OstylovatClick() {
    if (!VXRichText1->isEnabled()) return;
    VXRichText1->ApplyCurParStyle2UnstyledPars();
    SetChanged(true);
    VXMessageBox("Hotovo"_vx, "Zpráva"_vx, MB_OK | MB_ICONINFORMATION);
}

void TFProfil::StyleListClick(int row) {
    QListWidgetItem* item = row >= 0 ? VXListBox1->item(row) : nullptr;
    if (!item || !VXRichText1->isEnabled()) return;
    VXRichText1->ApplyStyleToCurPar(item->text());
    QTextCursor c = VXRichText1->Internal()->textCursor();
    // Going on to the next paragraph lets repeated clicks in the list style one paragraph after
    // another. In the last paragraph the cursor stays where it is.
    if (c.block().next().isValid()) {
        c.movePosition(QTextCursor::NextBlock);
        VXRichText1->Internal()->setTextCursor(c);
    }
    VXRichText1->SetFocus();
    SetChanged(true);
}

void TFProfil::ShadingClick(int kind) {
    if (!VXRichText1->isEnabled()) return;
    QTextCursor c(VXRichText1->Internal()->document());
    c.setPosition(VXRichText1->Internal()->textCursor().position());
    if (!c.block().isValid()) return;
    QTextBlockFormat f = c.blockFormat();
    // White removes both properties, so the paragraph ends up with no shading of its own instead
    // of a white one.
    if (kind == 0) {
        f.clearProperty(RichFormat::ShadingColor);
        f.clearProperty(RichFormat::ShadingPercent);
    } else {
        // Colour and percentage belong together and are set as a pair: gray at 50, blue at 30. A
        // kind other than 0 and 1 ends as blue.
        f.setProperty(RichFormat::ShadingColor, kind == 1 ? QColor(192, 192, 192) : QColor(0, 128, 255));
        f.setProperty(RichFormat::ShadingPercent, kind == 1 ? 50 : 30);
    }
    c.setBlockFormat(f);
    Refresh(VXRichText1);
    VXRichText1->SetFocus();
    SetChanged(true);
}

void TFProfil::SpojitBunkyClick() {
    QTextCursor c = VXRichText1->Internal()->textCursor();
    // currentTable() is null when the cursor is outside a table. Then, or without a selection, the
    // text stays as it is and just the refresh and the focus follow.
    if (QTextTable* table = c.currentTable(); table && c.hasSelection()) {
        table->mergeCells(c);
        SetChanged(true);
    }
    Refresh(VXRichText1);
    VXRichText1->SetFocus();
}

// ---- fields and pictures ----------------------------------------------------------------------

void TFProfil::InsertPageField(const QString& name) {
    if (!VXRichText1->isEnabled() || VXRichText1->Internal()->isReadOnly()) return;
    QTextCursor c = VXRichText1->Internal()->textCursor();
    // The format at the cursor is the base, so the field takes over the surrounding font. The
    // hidden and merge field marks are dropped, otherwise a field inserted inside a template
    // command would inherit them.
    QTextCharFormat plain = c.charFormat();
    plain.clearProperty(RichFormat::Hidden);
    plain.clearProperty(RichFormat::MergeField);
    plain.clearProperty(RichFormat::FieldStart);
    QTextCharFormat field = plain;
    // The name is stored as the property and is also the text inserted, so the field is visible in
    // the editor under its name.
    field.setProperty(RichFormat::PageField, name);
    c.insertText(name, field);
    VXRichText1->Internal()->setTextCursor(c);
    // Directly behind an existing page field the format read at the cursor carries that field's
    // property. Clearing it here and setting the result as the current format keeps text typed
    // next out of the field.
    plain.clearProperty(RichFormat::PageField);
    VXRichText1->Internal()->setCurrentCharFormat(plain);
    SetChanged(true);
}

void TFProfil::VytvorObrazekClick() {
    if (!VXRichText1->isEnabled() || VXRichText1->Internal()->isReadOnly()) return;
    try {
        const TVXString path = ProgramFolder + "GRAPHICS/emptyimg.bmp";
        const std::optional<TRichPicture> picture = PictureFromFile(QString::fromStdString(NativePath(path)));
        if (!picture) throw EVXException("Soubor "_vx + path + " nelze načíst."_vx);
        QTextDocument* doc = VXRichText1->Internal()->document();
        // The counter runs on through all calls, so each inserted picture gets its own name:
        // profilpict:1, then profilpict:2. It advances after the file has been read, so a failed
        // load uses up no number.
        static int counter = 0;
        QTextImageFormat f = PictureFormat(doc, *picture, QStringLiteral("profilpict:%1").arg(++counter));
        // The tag is what SelectedObject(true) looks for; through it the reference and size tools
        // find the picture later.
        f.setProperty(RichFormat::ObjectTag, kTaggedPicture);
        f.setProperty(RichFormat::ObjectWriteMode, 2);
        QTextCursor c = VXRichText1->Internal()->textCursor();
        // Qt represents an inline picture as this one character carrying an image format, which is
        // why the tools can address a picture by a single position.
        c.insertText(QString(QChar::ObjectReplacementCharacter), f);
        VXRichText1->Internal()->setTextCursor(c);
        SetChanged(true);
    } catch (const std::exception& e) {
        VXMessageBox(TVXString(e.what()), "Chyba"_vx, MB_OK | MB_ICONSTOP);
    }
}

// Returns the first match. A selection is searched from its start; without one the character
// behind the cursor is tried before the one in front of it, so at position 5 the order is 5, then
// 4.
int TFProfil::SelectedObject(bool taggedOnly) const {
    QTextEdit* edit = VXRichText1->Internal();
    QTextDocument* doc = edit->document();
    const QTextCursor c = edit->textCursor();
    std::vector<int> candidates;
    if (c.hasSelection()) {
        for (int p = c.selectionStart(); p < c.selectionEnd(); ++p)
            candidates.push_back(p);
    } else {
        candidates = {c.position(), c.position() - 1};
    }
    for (int p : candidates) {
        // At the document's start the second candidate is -1. characterCount() includes the
        // closing paragraph mark, so a document holding "ab" counts 3 and has the usable positions
        // 0 and 1.
        if (p < 0 || p >= doc->characterCount() - 1) continue;
        const QTextCharFormat f = CharAt(doc, p).charFormat();
        if (!IsObject(f)) continue;
        if (!taggedOnly || f.intProperty(RichFormat::ObjectTag) == kTaggedPicture) return p;
    }
    return -1;
}

void TFProfil::OpravObjTagClick() {
    // Objects without the tag are accepted here, unlike in the reference and size tools, which can
    // work on the picture once this has tagged it.
    const int p = SelectedObject(false);
    if (p < 0) return;
    QTextCursor c = CharAt(VXRichText1->Internal()->document(), p);
    QTextCharFormat f = c.charFormat();
    f.setProperty(RichFormat::ObjectTag, kTaggedPicture);
    // The tag alone is no change of the text.
    const bool was = changeHandling_;
    changeHandling_ = false;
    c.setCharFormat(f);
    changeHandling_ = was;
}

void TFProfil::ZjistiReferenciClick() {
    const int p = SelectedObject(true);
    if (p < 0) return;
    const QString name =
        CharAt(VXRichText1->Internal()->document(), p).charFormat().stringProperty(RichFormat::ObjectName);
    // Cuts off the ten random characters that UlozReferenciClick puts in front, so a stored name
    // of 14 characters ending in "logo" shows "logo". A name of ten characters or fewer is shown
    // whole.
    EReference->setText(name.size() > 10 ? name.mid(10) : name);
}

void TFProfil::UlozReferenciClick() {
    const int p = SelectedObject(true);
    if (p < 0) return;
    QTextCursor c = CharAt(VXRichText1->Internal()->document(), p);
    QTextCharFormat f = c.charFormat();
    // The prefix is drawn anew at each saving, so saving the same reference again changes the
    // stored name but not the part shown to the user.
    f.setProperty(RichFormat::ObjectName, VXToQString(RandomPrefix()) + EReference->text());
    c.setCharFormat(f);
    SetChanged(true);
}

void TFProfil::ZjistiRozmeryClick() {
    const int p = SelectedObject(true);
    if (p < 0) return;
    const QTextCharFormat f = CharAt(VXRichText1->Internal()->document(), p).charFormat();
    const QTextImageFormat image = f.toImageFormat();
    const TRichPicture picture = PictureOf(f);
    // The goal size is in twips and the scale in percent: 2835 twips at 50 percent are 1417.5
    // twips, shown as 2.50 cm. Without a goal size the pixel size of the image format is used
    // instead; width and height are decided separately.
    const double w = picture.GoalWidth > 0 ? picture.GoalWidth * picture.ScaleX / 100.0
                                           : RichFormat::PixelsToTwips(image.width());
    const double h = picture.GoalHeight > 0 ? picture.GoalHeight * picture.ScaleY / 100.0
                                            : RichFormat::PixelsToTwips(image.height());
    EVyska->setText(QString::number(h / kTwipsPerCm, 'f', 2));
    ESirka->setText(QString::number(w / kTwipsPerCm, 'f', 2));
}

void TFProfil::UlozRozmeryClick() {
    const int p = SelectedObject(true);
    if (p < 0) return;
    double h = 0, w = 0;
    // Both entries are checked before the picture is touched, so one bad number leaves both
    // dimensions unchanged.
    if (!ReadCentimetres(EVyska->text(), h) || !ReadCentimetres(ESirka->text(), w)) {
        VXMessageBox("Chybně zadané rozměry obrázku"_vx, "Chyba"_vx, MB_OK | MB_ICONSTOP);
        return;
    }
    QTextCursor c = CharAt(VXRichText1->Internal()->document(), p);
    QTextImageFormat f = c.charFormat().toImageFormat();
    // Twips are stored as whole numbers: 2.5 cm gives 1417.32, stored as 1417.
    const int32_t ht = static_cast<int32_t>(std::lround(h * kTwipsPerCm));
    const int32_t wt = static_cast<int32_t>(std::lround(w * kTwipsPerCm));
    f.setProperty(RichFormat::PictureGoalHeight, ht);
    f.setProperty(RichFormat::PictureGoalWidth, wt);
    // The new goal size is already the final one. A scale of 50 percent left in place would halve
    // it when the dimensions are read again.
    f.clearProperty(RichFormat::PictureScaleX);
    f.clearProperty(RichFormat::PictureScaleY);
    // Qt lays the picture out by these pixel sizes, so they have to follow the goal size for the
    // editor to show the change.
    f.setHeight(RichFormat::TwipsToPixels(ht));
    f.setWidth(RichFormat::TwipsToPixels(wt));
    c.setCharFormat(f);
    // The picture stays selected.
    VXRichText1->Internal()->setTextCursor(c);
    Refresh(VXRichText1);
    SetChanged(true);
}

TVXString TFProfil::RandomPrefix() {
    // Seeded once, on the first call; later calls continue the same sequence, so quick calls in a
    // row do not restart from an equal clock value.
    static std::mt19937 random(
        static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
    // The range leaves out the space and the zero character, so the string built below ends
    // exactly at the terminator after ten characters.
    std::uniform_int_distribution<int> code(33, 125);
    char chars[11];
    for (int i = 0; i < 10; ++i)
        chars[i] = static_cast<char>(code(random));
    chars[10] = 0;
    return TVXString(chars);
}

// ---- position ---------------------------------------------------------------------------------

void TFProfil::UpdatePosition() {
    const QTextCursor c = VXRichText1->Internal()->textCursor();
    const QTextBlock block = c.block();
    int line = 0;
    // Counts the wrapped lines of all paragraphs before the cursor, from the start of the document
    // and not of the page. A paragraph not laid out yet counts as one line.
    for (QTextBlock b = c.document()->begin(); b.isValid() && b != block; b = b.next())
        line += b.layout() ? std::max(1, b.layout()->lineCount()) : 1;
    int column = c.positionInBlock();
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
        // Within a wrapped paragraph the line and column refer to the visible line. At offset 25
        // of the first paragraph, with the second line starting at 20, line becomes 1 and column
        // 5, shown as 2 and 6.
        const QTextLine l = layout->lineForTextPosition(c.positionInBlock());
        if (l.isValid()) {
            line += l.lineNumber();
            column -= l.textStart();
        }
    }
    const TRichPaginator pages(VXRichText1->Editor().Document());
    // A negative page index is raised to 0, so the label starts at page 1.
    const int page = std::max(0, pages.PageOfBlock(block.blockNumber()));
    LPozice->setText(Q("strana %1 ř. %2 sl. %3").arg(page + 1).arg(line + 1).arg(column + 1));
}

// ---- search -----------------------------------------------------------------------------------

void TFProfil::NajitClick() {
    auto* dialog = new TFVyhledat(this);
    dialog->Manager = this;
    const int result = dialog->ShowModal();
    delete dialog;
    if (result != mrOk) return;
    QTreeWidget* tree = VXTreeView1->Tree();
    QTreeWidgetItem* selected = tree->currentItem();
    // A selected variant is searched from the editor's cursor on; with any other selection the
    // search begins at the first variant of the first template.
    if (IsVariant(selected)) {
        SearchNode = selected;
        SearchPos = VXRichText1->Internal()->textCursor().position();
    } else {
        QTreeWidgetItem* first = tree->topLevelItem(0);
        SearchNode = first && first->childCount() > 0 ? first->child(0) : nullptr;
        SearchPos = 0;
    }
    Search();
}

void TFProfil::NajitDalsiClick() {
    // Goes on from the place the last hit left behind. A search without a hit does not move that
    // place.
    if (!SearchText.isEmpty() && SearchNode) Search();
}

bool TFProfil::Search() {
    TSouborProfilu* set = Soubor();
    if (!set || SearchText.isEmpty() || !SearchNode) return false;
    QTreeWidget* tree = VXTreeView1->Tree();
    // Variants are searched in this separate text object, so the editor and the tree stay
    // untouched until there is a hit. It is declared outside the loop because hit points into its
    // document and is still read after the loop.
    TVXRichTextCore hidden;
    QTreeWidgetItem* node = SearchNode;
    int from = SearchPos;
    QTextCursor hit;
    while (node) {
        const TVariantaSablony* v = set->Varianty.Find(node->data(0, NodeIdRole).toInt());
        if (v && v->Text) {
            // Loading reads from the stream's current position, so it is rewound first, and again
            // afterwards for the next reader.
            v->Text->SetPosition(0);
            hidden.LoadFromStreamNoStyleSync(*v->Text);
            v->Text->SetPosition(0);
            hit = hidden.Editor().Body()->find(SearchText, from);
            if (!hit.isNull()) break;
        }
        // The saved position applies to the starting variant alone; those after it are searched
        // from their beginning.
        from = 0;
        // SearchNode has to be a variant node: its parent, the template, is used without a check.
        QTreeWidgetItem* parent = node->parent();
        const int at = parent->indexOfChild(node);
        if (at + 1 < parent->childCount()) {
            node = parent->child(at + 1);
            continue;
        }
        // Behind the last template topLevelItem() returns null, which ends the loop. The search
        // does not wrap round to the start.
        QTreeWidgetItem* next = tree->topLevelItem(tree->indexOfTopLevelItem(parent) + 1);
        node = next && next->childCount() > 0 ? next->child(0) : nullptr;
    }
    if (!node) return false;
    // This comparison has to come before the tree's current item is set below, after which the two
    // would be equal. The beep and the coloured status panel tell the user that the hit lies in
    // another variant.
    if (node != tree->currentItem()) {
        QApplication::beep();
        if (TStatusPanel* p = StatusBar1->Panel(0))
            p->Label->setStyleSheet(QStringLiteral("background-color: #ffd84d;"));
        Timer1->start();
    }
    // The tree moves first, because the cursor and the length limit below are taken from the
    // editor's document as it stands after the change.
    tree->setCurrentItem(node);
    QTextCursor c(VXRichText1->Internal()->document());
    // The hit's positions come from the separate text object. They are limited to the last cursor
    // position of the editor's document, since setPosition() refuses a position beyond it.
    const int end = std::min(hit.selectionEnd(), VXRichText1->Internal()->document()->characterCount() - 1);
    c.setPosition(std::min(hit.selectionStart(), end));
    c.setPosition(end, QTextCursor::KeepAnchor);
    VXRichText1->Internal()->setTextCursor(c);
    SearchNode = node;
    // The next search starts behind this hit: one covering 10 to 14 continues at 14 and does not
    // find itself again.
    SearchPos = hit.selectionEnd();
    VXRichText1->SetFocus();
    return true;
}

// ---- export -----------------------------------------------------------------------------------

TVXString TFProfil::ExportFolder() const {
    TVXString folder = ProgramFolder;
    AddBackslash(folder);
    // The underscore stands in for the colon, which Windows does not allow in file names. The
    // stamp has no seconds, so exports within one minute share a folder and later files replace
    // those of the same name.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh_mm"));
    return folder + "TiskSablony/" + VXFromQString(stamp);
}

TVXString TFProfil::ExportName(const TVXString& name) {
    TVXString safe = CorrectFileName(name);
    // Leading dots would name the folder itself or climb out of it.
    for (uint32_t i = 0; i < safe.Length() && safe[i] == '.'; ++i)
        safe[i] = '_';
    if (safe.IsEmpty()) safe = "_";
    return safe;
}

void TFProfil::ExportClick() {
    BExport->setEnabled(false);
    QTreeWidgetItem* selected = VXTreeView1->Tree()->currentItem();
    if (!IsVariant(selected)) selected = nullptr;
    // Switched off so that emptying and reloading the editor below do not count as the user's
    // changes.
    changeHandling_ = false;
    // The editor's text has to be stored before Clear() below, both to keep it and to have the
    // export write its present state.
    if (selected) CommitVariant(selected);
    VXRichText1->Editor().Clear();
    TVXString failure;
    try {
        TSouborProfilu* set = Soubor();
        const TVXString folder = ExportFolder();
        MakeFolders(folder);
        for (int i = 0; set && i < set->Varianty.Count(); ++i) {
            const TVariantaSablony* v = set->Varianty.Items(i);
            const TSablona* t = set->Sablony.Find(v->TemplateId);
            // A variant whose template is not in the set has no folder to go to and is passed
            // over.
            if (!t) continue;
            const TVXString dir = folder + "/" + ExportName(t->Name);
            MakeFolders(dir);
            // The template's folder is made before this test, so it exists even if its variants
            // hold no text.
            if (!v->Text) continue;
            const TVXString path = dir + "/" + ExportName(v->Name) + ".RTF";
            // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed
            // write leaves no half-written RTF under the final name.
            QSaveFile file(QString::fromStdString(NativePath(path)));
            const auto& bytes = v->Text->Bytes();
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
                    static_cast<qint64>(bytes.size()) ||
                !file.commit())
                throw EVXException("Soubor "_vx + path + " nelze zapsat."_vx);
        }
    } catch (const std::exception& e) {
        // The first failure ends the export; files written before it remain. The text is kept
        // until the editor has been restored.
        failure = TVXString(e.what());
    }
    // On every way out the editor shows the selected variant again, before any message, so that
    // leaving it later cannot store an empty text into it.
    if (selected) LoadVariant(selected);
    changeHandling_ = true;
    BExport->setEnabled(true);
    if (!failure.IsEmpty()) VXMessageBox(failure, "Chyba"_vx, MB_OK | MB_ICONSTOP);
}
