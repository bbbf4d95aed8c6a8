/*
 * Joins the viewer address from the options with one item's kind and id and passes the result to
 * the desktop's handler of web addresses; an empty string from LVViewerUrl is the signal on which
 * OpenLVViewer shows its box instead.
 */
#include "LVViewer.h"

#include "Options.h"
#include "VXDataObject.h"
#include "VXMessageBox.h"

#include <QDesktopServices>
#include <QUrl>

QString LVViewerUrl(const TVXString& base, const char* kind, const TVXString& id) {
    QString address = QString::fromStdString(VXToUtf8(base)).trimmed();
    if (!address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) return {};
    // A loop, because several slashes may end the address: "/app//" becomes "/app" before the path
    // brings its own slash.
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    // The id is outside text: it may only ever be the query's value.
    return address + QLatin1String("/ZobrazObjekt.aspx?typ=") + QLatin1String(kind) + QLatin1String("&id=") +
           QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(VXToUtf8(id))));
}

void OpenLVViewer(const char* kind, const TVXString& id) {
    TVXDataObject* options = GetOptions(OPT_KOMUNIKACE);
    const QString url = LVViewerUrl(options ? options->GetString("KN nahlizeni") : TVXString(), kind, id);
    if (url.isEmpty()) {
        VXMessageBox(
            Utf8ToVX("Adresa pro nahlížení do katastru nemovitostí není nastavena (Volby, Komunikace)."),
            Utf8ToVX("Ověření v KN"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
}
