/*
 * Shows a modal box with the program's name, version and contacts, plus a hidden list of component
 * versions. The list is filled when the check box is first ticked, because that means creating a
 * COM object and loading a library; later toggles only show or hide it. One file-level pointer
 * tracks the box: the constructor sets it, the destructor clears it, and ShowAboutBox builds a new
 * box only when it is null. The version helpers return false when a component cannot be reached,
 * and its row then gets a fallback text and an icon.
 */
#include "About.h"

#include "ILexikon.h"
#include "Options.h"
#include "Review.h"
#include "Tam3KReader.h"
#include "UpdateCheck.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataObject.h"
#include "VXHyperLink.h"
#include "VXLabel.h"
#include "VXPath.h"
#include "VXWindowHooks.h"
#include "Version.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <dlfcn.h>

namespace {

constexpr const char* kMakerEMail = "info@vexor-kyv.cz";
const char* const kUnavailable = "Není k dispozici";
// Indexes into the images array of FillVersions, so the values must keep the order of that array.
enum : int { kImageLexicon = 0, kImageReader = 1 };

// pointDelta is relative to the label's default size: 6 turns a 9-point font into 15 points, and 0
// leaves the size alone.
TVXLabel* Label(TVXForm* form, QWidget* parent, const QString& text, int pointDelta = 0, bool bold = false) {
    auto* label = new TVXLabel(parent, form);
    QFont font = label->font();
    if (pointDelta) font.setPointSize(font.pointSize() + pointDelta);
    font.setBold(bold);
    label->setFont(font);
    // The width follows the text in the label's own font.
    label->SetText(text);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 8);
    return label;
}

// A block of several lines.
QLabel* Block(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    // Plain text keeps the "\n" line breaks and stops Qt from guessing that the text is rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The picture across the top: the program's colours with its initial.
QPixmap Banner() {
    QPixmap pixmap(360, 56);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 360, 0);
    gradient.setColorAt(0, QColor(0x1F, 0x4E, 0x8C));
    gradient.setColorAt(1, QColor(0x9C, 0xC3, 0xE6));
    // A new QPixmap has undefined contents, so the gradient has to cover all of it before the text
    // is drawn.
    painter.fillRect(pixmap.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(pixmap.rect().adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("Tamvaronix"));
    return pixmap;
}

TFAbout* gAbout = nullptr;

// The lexicon server's and its data's versions; false when the object or a call fails.
bool LexiconVersions(QString& server, QString& data) {
    void* object = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_Lexikon, nullptr, CLSCTX_ALL, IID_ILexikon, &object);
    // Some COM layers may reject the wide CLSCTX_ALL mask as an argument; the second try asks only
    // for in-process and local servers.
    if (hr == E_INVALIDARG)
        hr = CoCreateInstance(CLSID_Lexikon, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                              IID_ILexikon, &object);
    if (FAILED(hr) || !object) return false;
    auto* lexicon = static_cast<ILexikon*>(object);
    const char* serverText = nullptr;
    const char* dataText = nullptr;
    bool ok = SUCCEEDED(lexicon->get_ComVersion(&serverText)) && serverText;
    if (ok) server = QString::fromStdString(VXToUtf8(TVXString(serverText)));
    // When this second call fails, server is already filled although the result is false, so
    // callers must go by the result and not by the strings.
    ok = ok && SUCCEEDED(lexicon->get_DataVersion(&dataText)) && dataText;
    if (ok) data = QString::fromStdString(VXToUtf8(TVXString(dataText)));
    lexicon->Release();
    return ok;
}

// The reader is loaded only by its absolute path in the program's library folder.
bool ReaderVersion(QString& version) {
    const std::string path = NativePath(Tam3KReaderDir() + kTam3KReaderLibrary);
    // dlopen searches the library directories for a name without a slash and takes a relative path
    // from the working directory, so anything but an absolute path is refused.
    if (path.empty() || path[0] != '/') return false;
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    auto function = reinterpret_cast<T3KReaderVersionFunc>(::dlsym(library, kTam3KVersionExport));
    // The call has to come before dlclose, which may unmap the function's code; afterwards the
    // pointer is only compared with null.
    if (function) version = QString::number(function());
    ::dlclose(library);
    return function != nullptr;
}

} // namespace

TFAbout::TFAbout(QWidget* parent) : TVXDialogForm(parent) {
    gAbout = this;
    setWindowTitle(QStringLiteral("O aplikaci Tamvaronix"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    // The window follows the layout's size hint, so the user cannot resize it and it grows or
    // shrinks with the version list.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* banner = new QLabel(this);
    banner->setPixmap(Banner());
    layout->addWidget(banner);
    layout->addWidget(Label(this, this, QStringLiteral("Tamvaronix"), 6, true));
    layout->addWidget(Label(this, this, QStringLiteral("Program pro oceňování nemovitostí")));
    auto* versionLine = new QHBoxLayout;
    versionLine->addWidget(Label(this, this, QStringLiteral("verze:")));
    // Kept in a member because FillVersions copies this label's text into its first row.
    Version =
        Label(this, this, QString::fromStdString(VXToUtf8(FormatVersionText(ProgramVersion()))), 0, true);
    versionLine->addWidget(Version);
    versionLine->addStretch();
    layout->addLayout(versionLine);

    auto* maker = new QHBoxLayout;
    maker->addWidget(Label(this, this, QStringLiteral("VEXOR-KYV"), 4, true));
    maker->addWidget(Label(this, this, QStringLiteral("®")), 0, Qt::AlignTop);
    maker->addWidget(Label(this, this, QStringLiteral("softwarová firma")), 0, Qt::AlignBottom);
    maker->addStretch();
    layout->addLayout(maker);

    auto* grid = new QGridLayout;
    grid->addWidget(Label(this, this, QStringLiteral("Distributor:")), 0, 0, Qt::AlignTop);
    grid->addWidget(
        Block(this, QStringLiteral("Vexor-Kyv s.r.o.\nNádražní 12\n602 00 Brno\ntel.: 541 000 000")), 0, 1);
    grid->addWidget(Label(this, this, QStringLiteral("E-mail:")), 1, 0);
    EMail = new TVXHyperLink(this, this);
    EMail->SetCaption(QString::fromLatin1(kMakerEMail));
    EMail->Protocol = lpMailto;
    EMail->SetUrl(QString::fromLatin1(kMakerEMail));
    grid->addWidget(EMail, 1, 1);
    grid->addWidget(Label(this, this, QStringLiteral("WWW:")), 2, 0);
    Web = new TVXHyperLink(this, this);
    const QString site = QString::fromStdString(ReadMakerWebSite());
    QString caption = site;
    caption.remove(QRegularExpression(QStringLiteral("^[a-z]+://")));
    Web->SetCaption(caption);
    Web->SetUrl(caption);
    grid->addWidget(Web, 2, 1);
    grid->addWidget(Label(this, this, QStringLiteral("Autoři:")), 3, 0, Qt::AlignTop);
    grid->addWidget(Block(this, QStringLiteral("vývojový tým firmy Vexor-Kyv")), 3, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    Details = new TVXCheckBox(this, this);
    Details->setText(QStringLiteral("Podrobnosti o verzích"));
    Ok = new TVXButton(this, this);
    Ok->setText(QStringLiteral("Ok"));
    buttons->addWidget(Details);
    buttons->addStretch();
    buttons->addWidget(Ok);
    layout->addLayout(buttons);

    Versions = new QTreeWidget(this);
    Versions->setColumnCount(2);
    Versions->setHeaderLabels({QStringLiteral("modul:"), QStringLiteral("verze:")});
    Versions->setRootIsDecorated(false);
    Versions->setMinimumWidth(340);
    Versions->setFixedHeight(110);
    Versions->header()->resizeSection(0, 160);
    Versions->hide();
    layout->addWidget(Versions);

    Ok->OnClick = [this](TVXButton*) { EndModal(mrOk); };
    QObject::connect(Details, &QCheckBox::toggled, this, [this] { DetailsChanged(); });
    Loaded();
}

TFAbout::~TFAbout() {
    // The test keeps the destruction of one box from clearing the pointer to another that
    // registered itself later.
    if (gAbout == this) gAbout = nullptr;
}

void TFAbout::DetailsChanged() {
    const bool shown = Details->GetChecked();
    if (TVXDataObject* program = GetOptions(OPT_PROGRAM)) program->SetBool("Show version", shown);
    // FillVersions appends rows without clearing the list, so a second run would double them;
    // Filled prevents that. The wait window exists only inside this block.
    if (shown && !Filled) {
        MessageWindow wait(Utf8ToVX("Zjišťují se verze jednotlivých komponent ..."));
        FillVersions();
        Filled = true;
    }
    Versions->setVisible(shown);
    adjustSize();
}

void TFAbout::FillVersions() {
    const QIcon images[] = {style()->standardIcon(QStyle::SP_MessageBoxWarning),
                            style()->standardIcon(QStyle::SP_MessageBoxCritical)};
    auto add = [&](const char* module, const QString& version, bool found, int image) {
        auto* row = new QTreeWidgetItem(Versions);
        row->setText(0, QString::fromUtf8(module));
        row->setText(1, found ? version : QString::fromUtf8(kUnavailable));
        if (!found) row->setIcon(0, images[image]);
    };
    add("Jádro programu:", Version->text(), true, 0);
    QString server, data;
    // One result serves both lexicon rows: if either version cannot be read, both are shown as
    // unavailable.
    const bool lexicon = LexiconVersions(server, data);
    add("COMVXLexikon:", server, lexicon, kImageLexicon);
    add("Data lexikonu:", data, lexicon, kImageLexicon);
    QString reader;
    const bool haveReader = ReaderVersion(reader);
    add("T3KReader:", reader, haveReader, kImageReader);
}

void TFAbout::showEvent(QShowEvent* event) {
    TVXDialogForm::showEvent(event);
    // Centres on the screen area left free by panels, whatever the parent's position. With
    // 1920x1040 available at the origin and a 400x300 box, (959,519) minus (199,149) puts the
    // corner at (760,370).
    if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

void ShowAboutBox(QWidget* parent) {
    // The constructor stores the new box in gAbout, so the result of new is not needed here. On
    // later calls the parent argument has no effect.
    if (!gAbout) new TFAbout(parent);
    gAbout->ShowModal();
}

TFAbout* AboutBox() {
    return gAbout;
}
