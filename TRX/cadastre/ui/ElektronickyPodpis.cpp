/*
 * Asks for a certificate file and its password in a modal dialog and hands both back through a
 * hook. The hook builds the dialog with the last path, runs it, and copies the fields out only
 * when it was accepted. Inside the dialog, the path text decides whether signing can be confirmed,
 * and the file chooser merely writes into that same text, so typed and picked paths follow one
 * route.
 */
#include "ElektronickyPodpis.h"

#include "FKatastr.h"
#include "VXPath.h"
#include "VXString.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFElektronickyPodpis::TFElektronickyPodpis(const QString& start, QWidget* parent) : QDialog(parent) {
    setObjectName("FElektronickyPodpis");
    setWindowTitle(QStringLiteral("Elektronický podpis"));
    auto* top = new QVBoxLayout(this);
    auto* info =
        new QLabel(QStringLiteral("Vyberte soubor s certifikátem, kterým se výstup elektronicky podepíše, "
                                  "a zadejte jeho heslo."),
                   this);
    info->setWordWrap(true);
    top->addWidget(info);
    auto* grid = new QGridLayout;
    auto* fileLabel = new QLabel(QStringLiteral("Soubor s certifikátem:"), this);
    grid->addWidget(fileLabel, 0, 0);
    Soubor = new QLineEdit(start, this);
    Soubor->setObjectName("Soubor");
    Soubor->setMinimumWidth(320);
    fileLabel->setBuddy(Soubor);
    Vybrat = new QPushButton(QStringLiteral("Vybrat…"), this);
    Vybrat->setObjectName("Vybrat");
    auto* line = new QHBoxLayout;
    line->addWidget(Soubor, 1);
    line->addWidget(Vybrat);
    grid->addLayout(line, 0, 1);
    auto* passwordLabel = new QLabel(QStringLiteral("Heslo:"), this);
    grid->addWidget(passwordLabel, 1, 0);
    Heslo = new QLineEdit(this);
    Heslo->setObjectName("Heslo");
    // Never shown, copied or offered back.
    Heslo->setEchoMode(QLineEdit::Password);
    Heslo->setContextMenuPolicy(Qt::NoContextMenu);
    passwordLabel->setBuddy(Heslo);
    grid->addWidget(Heslo, 1, 1);
    grid->setColumnStretch(1, 1);
    top->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OkButton = new QPushButton(QStringLiteral("Podepsat"), this);
    OkButton->setObjectName("OkButton");
    OkButton->setDefault(true);
    StornoButton = new QPushButton(QStringLiteral("Storno"), this);
    StornoButton->setObjectName("StornoButton");
    buttons->addWidget(OkButton);
    buttons->addWidget(StornoButton);
    top->addLayout(buttons);
    setMinimumWidth(520);

    connect(Vybrat, &QPushButton::clicked, this, [this] { VybratClick(); });
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the start text was put in, so that first text raises no signal here; the
    // direct UpdateOk call below sets the button's initial state.
    connect(Soubor, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    UpdateOk();
    (Soubor->text().isEmpty() ? static_cast<QWidget*>(Soubor) : Heslo)->setFocus();
}

void TFElektronickyPodpis::UpdateOk() {
    // A path of blanks counts as empty, matching the trim applied when the hook reads it. The
    // password has no part in the test, so an empty one can be confirmed.
    OkButton->setEnabled(!Soubor->text().trimmed().isEmpty());
}

void TFElektronickyPodpis::VybratClick() {
    QFileDialog dialog(this, QStringLiteral("Soubor s certifikátem"));
    dialog.setObjectName("OpenDialog1");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(
        {QStringLiteral("Certifikát s klíčem (*.p12 *.pfx)"), QStringLiteral("Všechny soubory (*)")});
    const QFileInfo last(Soubor->text());
    // With no path yet, the chooser keeps its default folder; otherwise it opens in the file's
    // folder with the name preselected.
    if (!Soubor->text().isEmpty()) {
        dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.fileName());
    }
    // Cancelling leaves the earlier path and the focus as they were.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    // Setting the text fires textChanged, which enables the confirm button without a further call.
    Soubor->setText(dialog.selectedFiles().front());
    Heslo->setFocus();
}

void InstallCertificatePrompt() {
    // Both output arguments stay untouched on cancel, so a caller must look at the result before
    // using them.
    CertificatePromptHook() = [](const TVXString& start, TVXString& path, std::string& password) {
        TFElektronickyPodpis dialog(QString::fromStdString(NativePath(start)), QApplication::activeWindow());
        // The dialog lives on the stack and exec only hides it, so its fields can still be read
        // afterwards.
        const bool chosen = dialog.exec() == QDialog::Accepted;
        if (chosen) {
            path = FromNativePath(dialog.Soubor->text().trimmed().toStdString());
            password = dialog.Heslo->text().toStdString();
        }
        // The edit's copy goes at once; what remains is the caller's, which wipes it.
        dialog.Heslo->clear();
        // Acceptance alone is not enough: a path that is empty after conversion is reported as no
        // choice.
        return chosen && !path.IsEmpty();
    };
}
