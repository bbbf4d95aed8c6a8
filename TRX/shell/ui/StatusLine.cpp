/*
 * Plans, builds, draws and handles clicks on the status bar's panels. The flags of a CalcInfo say
 * which panels are wanted; a fitting pass picks those the width allows, by priority, and records
 * them in the same CalcInfo, then a plan lists texts and widths from left to right and the bar is
 * rebuilt from it. The panels with icons are recognised by their marker text, both when drawn and
 * when clicked. Clicks change the editor's modes and a program option, and the next drawing reads
 * these back.
 */
#include "StatusLine.h"

#include "Options.h"
#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXRichText.h"
#include "VXStatusBar.h"
#include "VXUndoStack.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstring>

namespace {

enum class Style { Currency, Fixed };

// Describes one figure: the bit that asks for it in CalcInfo::Flags, the member holding its value,
// and how it is written. Rows may share a member: OL, OA and AM all show WearPercent, and the bit
// decides which label appears.
struct FigurePanel {
    int Bit;
    const char* Label;
    double CalcInfo::*Figure;
    Style Kind;
    // Significant digits and decimals are read for Style::Fixed; currency rows take their rounding
    // from StatusLineCurrency.
    int Precision;
    int Decimals;
    const char* Suffix;
    // Fit is the width the panel needs to be admitted by StatusLineFitPanels. Base is the width it
    // starts from when planned, before its share of the spare space is added.
    int32_t Fit;
    int32_t Base;
    // With the future-state flag the panel is followed by its companion.
    const char* CompanionLabel = nullptr;
    double CalcInfo::*Companion = nullptr;
};

// Left to right.
const FigurePanel kFigurePanels[] = {
    {14, "JC = ", &CalcInfo::UnitPrice, Style::Currency, 12, 0, "", 80, 80},
    {15, "JM = ", &CalcInfo::EnclosedVolume, Style::Fixed, 6, 0, "", 66, 66},
    {0, "ZC = ", &CalcInfo::BasePrice, Style::Currency, 12, 0, "", 80, 80},
    {10, "K5 = ", &CalcInfo::K5, Style::Fixed, 5, 2, "", 60, 60},
    {11, "Ki = ", &CalcInfo::Ki, Style::Fixed, 5, 3, "", 60, 60},
    {12, "Kp = ", &CalcInfo::Kp, Style::Fixed, 5, 3, "", 60, 60},
    {16, "Rozest. = ", &CalcInfo::Completion, Style::Fixed, 5, 2, " %", 120, 120},
    {6, "K1 = ", &CalcInfo::K1, Style::Fixed, 5, 3, "", 60, 60},
    {7, "K2 = ", &CalcInfo::K2, Style::Fixed, 5, 3, "", 60, 60},
    {8, "K3 = ", &CalcInfo::K3, Style::Fixed, 5, 3, "", 60, 120},
    {9, "K4 = ", &CalcInfo::K4, Style::Fixed, 5, 3, "", 60, 60},
    {1, "ZCU = ", &CalcInfo::AdjustedPrice, Style::Currency, 12, 0, "", 90, 90},
    {2, "OP = ", &CalcInfo::EnclosedVolume, Style::Fixed, 6, 0, " m3", 66, 66},
    {17, "VH stav. = ", &CalcInfo::VHStav, Style::Currency, 12, 0, "", 120, 110,
     "VH stav. BS = ", &CalcInfo::VHStavBS},
    {18, "VH poz. = ", &CalcInfo::VHPoz, Style::Currency, 12, 0, "", 120, 110},
    {19, "VH celk. = ", &CalcInfo::VHCelk, Style::Currency, 12, 0, "", 120, 110,
     "VH celk. BS = ", &CalcInfo::VHCelkBS},
    {20, "PH = ", &CalcInfo::PH, Style::Currency, 12, 0, "", 120, 110, "PH = ", &CalcInfo::PHBS},
    {21, "Vynos = ", &CalcInfo::Vynos, Style::Currency, 12, 0, "", 120, 110,
     "Vynos BS = ", &CalcInfo::VynosBS},
    {22, "OC = ", &CalcInfo::OC, Style::Currency, 12, 0, "", 120, 110},
    {23, "ZP = ", &CalcInfo::BuiltUpArea, Style::Fixed, 6, 0, " m2", 120, 110},
    {24, "UP = ", &CalcInfo::UP, Style::Fixed, 6, 0, " m2", 120, 110},
    {25, "Příj. = ", &CalcInfo::Prij, Style::Currency, 12, 0, "", 120, 110},
    {26, "Nákl. = ", &CalcInfo::Nakl, Style::Currency, 12, 0, "", 120, 110},
    {27, "Zisk = ", &CalcInfo::Zisk, Style::Currency, 12, 0, "", 120, 110},
    {28, "Kap. = ", &CalcInfo::Kap, Style::Fixed, 5, 2, "%", 120, 110},
    {30, "Hodnota poz. = ", &CalcInfo::LandValue, Style::Currency, 12, 0, "", 120, 110},
    {31, "Plocha = ", &CalcInfo::LandArea, Style::Fixed, 6, 0, " m2", 120, 110},
    {4, "OL = ", &CalcInfo::WearPercent, Style::Fixed, 5, 2, " %", 70, 70},
    {3, "OA = ", &CalcInfo::WearPercent, Style::Fixed, 5, 2, " %", 70, 70},
    {13, "AM = ", &CalcInfo::WearPercent, Style::Fixed, 5, 2, " %", 70, 70},
    {5, "CC = ", &CalcInfo::FinalPrice, Style::Currency, 12, 0, "", 120, 110},
};

// The order in which panels compete for the width, not the order on the bar, which follows
// kFigurePanels. A bit missing here is never marked as shown, so a new row in that table needs an
// entry here too.
constexpr int kPriority[] = {48, 49, 50, 51, 5,  4,  3,  13, 1,  2,  15, 14, 9,  12, 11, 8,  7, 0,
                             10, 6,  16, 17, 18, 20, 21, 23, 24, 25, 26, 27, 28, 19, 22, 30, 31};

// The shift is done in 64 bits because the bits go up to 51, beyond the range of an int.
constexpr uint64_t Bit(int bit) {
    return uint64_t(1) << bit;
}

int32_t FitWidth(int bit) {
    switch (bit) {
    // Bits 48 to 51 have no row in kFigurePanels, so their widths are given here.
    case 48:
        return 56;
    case 49:
        return 76;
    case 50:
    case 51:
        return 120;
    default:
        break;
    }
    for (const FigurePanel& p : kFigurePanels)
        if (p.Bit == bit) return p.Fit;
    return 0;
}

// The value with at most precision significant digits, as the run-time library's conversion
// rounds before it formats.
double ToPrecision(double value, int precision) {
    // Goes through text and back: 1234567 with precision 6 becomes 1.23457e+06 and so 1234570.
    // Both conversions use the C locale, so the user's decimal sign does not matter.
    return QString::number(value, 'g', precision).toDouble();
}

// More digits before the point than the precision: the number is written in exponent form.
bool TooWide(double value, int precision) {
    // The whole part of the logarithm plus one is the number of digits before the point: 123456
    // has 6 and fits precision 6, 1234570 has 7 and does not. Zero is excluded first, as it has no
    // logarithm.
    return value != 0.0 && std::floor(std::log10(std::fabs(value))) + 1 > precision;
}

QString FigureText(const FigurePanel& p, double value) {
    // A figure that is NaN loses its label as well; the panel itself stays in the plan, empty.
    if (std::isnan(value)) return {};
    const QString figure = p.Kind == Style::Currency ? StatusLineCurrency(value)
                                                     : StatusLineFixed(value, p.Precision, p.Decimals);
    return QString::fromUtf8(p.Label) + figure + QString::fromUtf8(p.Suffix);
}

// The layout modes of the three page-layout icons: normal, pages with gaps and the full page
// view; this editor draws pages in its full layout only, so the last two both show pages.
TWPLayoutMode LayoutModeOfIcon(int icon) {
    return icon == 0 ? wplayNormal : wplayFullLayout;
}

uint8_t PageFormatOption() {
    TVXDataObject* options = GetOptions(OPT_PROGRAM);
    // Without the program options the first icon, 0, counts as chosen.
    return options ? options->GetByte("Format stranky") : 0;
}

void SetPageFormatOption(uint8_t value) {
    if (TVXDataObject* options = GetOptions(OPT_PROGRAM)) options->SetByte("Format stranky", value, 65535);
}

// One 16-pixel icon of a page: lines of text, two pages with a gap, or one page with its margins.
void DrawLayoutIcon(QPainter& p, int x, int kind, bool chosen) {
    const QRect cell(x, 0, 16, 16);
    if (chosen) {
        p.fillRect(cell, QColor(198, 214, 240));
        p.setPen(QColor(51, 94, 168));
        // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so the
        // rectangle is shrunk by one to stay inside the 16-pixel cell. The page outlines below do
        // the same with 9 for a fill of 10.
        p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    p.setPen(Qt::black);
    switch (kind) {
    case 0:
        // Lines at 3, 6, 9 and 12; the last one is shorter, like the end of a paragraph.
        for (int y = 3; y <= 12; y += 3)
            p.drawLine(x + 3, y, x + (y == 12 ? 9 : 12), y);
        break;
    case 1:
        p.fillRect(QRect(x + 3, 1, 10, 6), Qt::white);
        p.drawRect(QRect(x + 3, 1, 9, 5));
        p.fillRect(QRect(x + 3, 9, 10, 6), Qt::white);
        p.drawRect(QRect(x + 3, 9, 9, 5));
        break;
    default:
        p.fillRect(QRect(x + 3, 1, 10, 14), Qt::white);
        p.drawRect(QRect(x + 3, 1, 9, 13));
        p.setPen(QColor(120, 120, 120));
        for (int y = 4; y <= 11; y += 2)
            p.drawLine(x + 5, y, x + 10, y);
        break;
    }
}

QPixmap MakePicture(const char* name) {
    const bool layout = std::strncmp(name, "PAGELAYOUT", 10) == 0;
    // Three icons of 16 pixels with gaps of one make 50. The field pictures are 18 wide but drawn
    // in the first 16, which leaves two transparent columns at the right.
    QPixmap pixmap(layout ? 50 : 18, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    if (layout) {
        // The digit after the ten letters selects the highlighted icon: PAGELAYOUT2 gives 1, the
        // middle one.
        const int chosen = name[10] - '1';
        for (int i = 0; i < 3; ++i)
            DrawLayoutIcon(p, i * 17, i, i == chosen);
        return pixmap;
    }
    const bool merged = std::strcmp(name, "FIELDSMERGED") == 0;
    QFont font;
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.fillRect(QRect(0, 1, 16, 14), merged ? QColor(255, 231, 147) : QColor(235, 235, 235));
    p.setPen(QColor(90, 90, 90));
    p.drawRect(QRect(0, 1, 15, 13));
    p.setPen(merged ? QColor(0, 0, 0) : QColor(0, 70, 160));
    p.drawText(QRect(0, 1, 16, 14), Qt::AlignCenter, merged ? QStringLiteral("Ab") : QStringLiteral("«»"));
    return pixmap;
}

} // namespace

// Writes whole currency units in the default locale. The value is rounded to 12 significant digits
// before its size is tested, so a number that rounds up to a 13th digit is also written in
// exponent form, with 11 decimals to keep 12 digits.
QString StatusLineCurrency(double value) {
    const QLocale locale = QLocale();
    const double rounded = ToPrecision(value, 12);
    if (TooWide(rounded, 12)) return locale.toString(rounded, 'E', 11) + ' ' + locale.currencySymbol();
    return locale.toCurrencyString(rounded, locale.currencySymbol(), 0);
}

// Writes the figure without group separators, with the given decimals. With precision 6, 1234567
// is first rounded to 1234570, has seven digits and so takes the exponent form with five decimals.
QString StatusLineFixed(double value, int precision, int decimals) {
    QLocale locale = QLocale();
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    const double rounded = ToPrecision(value, precision);
    if (TooWide(rounded, precision)) return locale.toString(rounded, 'E', precision - 1);
    return locale.toString(rounded, 'f', decimals);
}

// Starts Shown and ShownCount afresh and returns the width taken. With the flags 5, 4 and 13 and a
// width of 200, the first two take 120 + 70 = 190 and the third would need 260, so two are shown
// and the result is 190.
int32_t StatusLineFitPanels(CalcInfo& info, int32_t width) {
    info.ShownCount = 0;
    info.Shown = 0;
    int32_t total = 0;
    for (int bit : kPriority) {
        if (!(info.Flags & Bit(bit))) continue;
        const int32_t fit = FitWidth(bit);
        // Stops at the first panel that does not fit, so a narrower one of lower priority never
        // takes the place of a wider one before it.
        if (total + fit > width) break;
        info.Shown |= Bit(bit);
        total += fit;
        ++info.ShownCount;
    }
    return total;
}

std::optional<std::vector<TStatusPanelPlan>> StatusLinePlanPanels(CalcInfo& info, int32_t clientWidth,
                                                                  const TVXUndoStack* undo) {
    const int32_t total = StatusLineFitPanels(info, clientWidth);
    // Also protects the division below from a count of zero.
    if (info.ShownCount == 0) return std::nullopt;
    // The spare width is divided evenly among the fitted panels: 300 wide with 190 taken by two
    // gives 55 each. The total never exceeds the width here, so the share is not negative.
    const int32_t share = static_cast<uint16_t>((clientWidth - total) / info.ShownCount);
    std::vector<TStatusPanelPlan> panels;
    // A final price standing alone is pushed to the right edge: an empty panel fills the rest and
    // the price gets 140. A price of zero or NaN leaves its panel blank.
    if (info.ShownCount == 1 && (info.Shown & CI_FINAL_PRICE)) {
        const double cc = info.FinalPrice;
        panels.push_back({QString(), clientWidth - 140, false, false});
        panels.push_back(
            {!std::isnan(cc) && cc != 0.0 ? QStringLiteral("CC = ") + StatusLineCurrency(cc) : QString(), 140,
             false, true});
        return panels;
    }
    // The text of these two panels is a marker, not something to read: StatusLineDrawPanel and
    // StatusLineMouseDown compare it to know which panel they have.
    if (info.Flags & CI_PAGE_LAYOUT) panels.push_back({kPageLayoutPanel, 56, true, false});
    if (info.Flags & CI_FIELD_VIEW) panels.push_back({kFieldViewPanel, 76, true, false});
    if (info.Flags & CI_PAGE) panels.push_back({QString::fromUtf8("Stránka 1/1"), share + 140, false, true});
    if (info.Flags & CI_UNDO) {
        QString text;
        if (undo)
            text =
                QStringLiteral("UndoStack %1-%2").arg(undo->UndoList().size()).arg(undo->RedoList().size());
        panels.push_back({text, share + 140, false, true});
    }
    for (const FigurePanel& p : kFigurePanels) {
        if (!(info.Shown & Bit(p.Bit))) continue;
        panels.push_back({FigureText(p, info.*p.Figure), share + p.Base, false, true});
        if (p.Companion && info.FutureState != 0) {
            // A copy with the other label keeps the kind, digits and suffix, so both values are
            // written alike.
            FigurePanel companion = p;
            companion.Label = p.CompanionLabel;
            panels.push_back({FigureText(companion, info.*p.Companion), share + p.Base, false, true});
        }
    }
    return panels;
}

void StatusLineBuildPanels(TVXStatusBar* bar, CalcInfo& info) {
    if (!bar) return;
    const TVXUndoStack* undo = Globals ? Globals->UndoStack : nullptr;
    const auto panels = StatusLinePlanPanels(info, bar->ClientWidth(), undo);
    // With no plan the bar keeps the panels it has.
    if (!panels) return;
    // Clearing and adding are bracketed as one update, and the closing call must follow the last
    // panel.
    bar->BeginUpdate();
    bar->ClearPanels();
    for (const TStatusPanelPlan& p : *panels)
        bar->AddPanel(p.Width, p.Text, p.Centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter,
                      p.OwnerDraw ? psOwnerDraw : psText);
    bar->EndUpdate();
}

// Draws a picture at its first request and keeps it for later ones. A name outside the list gives
// a null pixmap; the name itself must not be null.
QPixmap StatusLinePicture(const char* name) {
    static const char* const kNames[] = {"PAGELAYOUT1", "PAGELAYOUT2", "PAGELAYOUT3", "FIELDSNAME",
                                         "FIELDSMERGED"};
    static QPixmap pictures[5];
    for (int i = 0; i < 5; ++i) {
        if (std::strcmp(name, kNames[i]) != 0) continue;
        if (pictures[i].isNull()) pictures[i] = MakePicture(kNames[i]);
        return pictures[i];
    }
    return {};
}

// Both marker panels get the three layout icons; the field-view panel adds its own picture at its
// right edge.
void StatusLineDrawPanel(TVXStatusBar* bar, TStatusPanel* panel, TVXRichText* editor, QPainter& painter) {
    if (!bar || !panel || !editor) return;
    const QString text = bar->PanelText(panel->Index);
    if (text == kPageLayoutPanel || text == kFieldViewPanel) {
        static const char* const kLayouts[] = {"PAGELAYOUT1", "PAGELAYOUT2", "PAGELAYOUT3"};
        const uint8_t format = PageFormatOption();
        // A stored format of 3 or more has no picture, so no icons are drawn.
        if (format < 3) painter.drawPixmap(3, 3, StatusLinePicture(kLayouts[format]));
    }
    if (text == kFieldViewPanel) {
        const TVXFieldViewMode mode = editor->FieldViewMode();
        // In a mode other than names or values no field picture is drawn.
        const char* name = mode == vmNames ? "FIELDSNAME" : mode == vmValues ? "FIELDSMERGED" : nullptr;
        if (name) {
            const QPixmap picture = StatusLinePicture(name);
            painter.drawPixmap(panel->Width - picture.width(), 3, picture);
        }
    }
}

void StatusLineMouseDown(TVXStatusBar* bar, TVXRichText* editor, int32_t x, int32_t y) {
    if (!bar || !editor) return;
    TStatusPanel* panel = bar->GetPanelAtPos(x, y);
    if (!panel) return;
    const QString text = bar->PanelText(panel->Index);
    if (text == kPageLayoutPanel || text == kFieldViewPanel) {
        int icon = -1;
        // The bounds repeat the drawing: the picture starts at 3 and its icons are 17 apart,
        // giving 3, 20 and 37. A click in a gap, such as at 19, chooses nothing.
        if (x >= 3 && x < 19) icon = 0;
        if (x >= 20 && x < 36) icon = 1;
        if (x >= 37 && x < 53) icon = 2;
        if (icon >= 0) {
            // The editor's mode and the stored option change together; the option decides which
            // icon the repaint highlights.
            editor->SetLayoutMode(LayoutModeOfIcon(icon));
            SetPageFormatOption(static_cast<uint8_t>(icon));
        }
        bar->Repaint();
    }
    // The field picture is drawn at the panel width less 18, which is 58 for the planned 76, and
    // 16 of its columns are filled, hence the end at 74.
    if (text == kFieldViewPanel && x >= 58 && x < 74) {
        // Names switch to values; from whatever other mode the click leads to names.
        editor->SetFieldViewMode(editor->FieldViewMode() == vmNames ? vmValues : vmNames);
        bar->Repaint();
    }
}
