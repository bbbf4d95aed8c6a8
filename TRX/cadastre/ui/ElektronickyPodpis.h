#pragma once
// "Elektronický podpis": the valuer picks the PKCS #12 file of the signing certificate and enters its
// password. The password is taken out of the edit once read and is never kept.

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;
class TVXString;

class TFElektronickyPodpis : public QDialog {
public:
    // start: the file chosen last; the chooser opens in its folder.
    explicit TFElektronickyPodpis(const QString& start, QWidget* parent = nullptr);
    void VybratClick();

    QLineEdit* Soubor = nullptr;
    QLineEdit* Heslo = nullptr;
    QPushButton* Vybrat = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* StornoButton = nullptr;

private:
    void UpdateOk();
};

// Installs the dialog as the certificate prompt of the cadastre module's signing.
void InstallCertificatePrompt();
