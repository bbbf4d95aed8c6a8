/*
 * Builds a form of six option groups, taking the title, options and limits of each from the rows
 * found under its coefficient's number. A group stacks the table options beside their values and
 * ends with a line for an own text and value. The controls are tied to the host's record by
 * Reference strings, so no handlers are connected here. Loading is finished once all groups stand.
 */
#include "PozemkyIFrame.h"

#include "DecreeTableTypes.h"
#include "FrameParts.h"
#include "PozemkyIM.h"
#include "VXDoubleEdit.h"
#include "VXGroupBox.h"
#include "VXLabel.h"
#include "VXString.h"
#include "VXStringEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kGroupWidth = 520;
constexpr int kCaptionWidth = 300;

} // namespace

// Drops a trailing zero but keeps one decimal, so 110 gives "1.1". A rest below ten is padded to
// two digits: 105 reads "1.05", where plain digits would give "1.5".
QString TFPozemkyIFrame::ValueText(uint16_t hundredths) {
    const int whole = hundredths / 100, rest = hundredths % 100;
    return rest % 10 == 0 ? QStringLiteral("%1.%2").arg(whole).arg(rest / 10)
                          : QStringLiteral("%1.%2").arg(whole).arg(rest, 2, 10, QLatin1Char('0'));
}

TFPozemkyIFrame::TFPozemkyIFrame(TVXComponent* owner, QWidget* parent) : THostedFrame(owner, parent) {
    setObjectName("FPozemkyIFrame");
    AutoSize = true;
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 2, 4, 2);
    top->setSpacing(4);
    for (int j = 0; j < Coefficients; ++j) {
        const TIndexCoefRow* heading = IndexCoefHeading(j);
        auto* group = new TVXGroupBox(this, this);
        group->setObjectName(QStringLiteral("VXGroupBox%1").arg(j + 1));
        // Object names count from 1 but record elements from 0: VXGroupBox1 edits "K_Idx.#0".
        group->Reference = QStringLiteral("K_Idx.#%1").arg(j);
        group->setTitle(heading ? VXToQString(TVXString(heading->Caption)) : QString());
        group->setFixedWidth(kGroupWidth);
        auto* grid = new QGridLayout(group);
        grid->setContentsMargins(8, 18, 8, 6);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(1);
        int row = 0;
        for (const TIndexCoefRow* option : IndexCoefOptions(j)) {
            auto* button = new TVXRadioButton(group, this);
            button->setObjectName(QStringLiteral("VXRadioButton%1_%2").arg(j + 1).arg(option->Code));
            // The Index is the option's Code, not its row in the grid, so reordering the options
            // leaves their Index unchanged.
            button->Index = option->Code;
            button->SetText(VXToQString(TVXString(option->Caption)));
            button->setFixedWidth(kCaptionWidth);
            grid->addWidget(button, row, 0);
            grid->addWidget(FrameLabel(group, this, ValueText(option->Value)), row, 1);
            ++row;
        }
        auto* own = new QHBoxLayout();
        auto* button = new TVXRadioButton(group, this);
        button->setObjectName(QStringLiteral("VXRadioButton%1_Own").arg(j + 1));
        // Shares the group with the table options, so this code must differ from every option's
        // Code.
        button->Index = kOwnIndexCoefficient;
        button->SetText(QString::fromUtf8("vlastní:"));
        own->addWidget(button);
        auto* text = new TVXStringEdit(group, this);
        text->setObjectName(QStringLiteral("VXStringEdit%1").arg(j + 1));
        text->Reference = QStringLiteral("K_Str.#%1").arg(j);
        own->addWidget(text, 1);
        auto* value = new TVXDoubleEdit(group, this);
        value->setObjectName(QStringLiteral("VXDoubleEdit%1").arg(j + 1));
        value->Reference = QStringLiteral("K_Dbl.#%1").arg(j);
        value->SetDecimalPlaces(2);
        // The heading row carries the range, lowest in Value and highest in High; without a
        // heading the edit keeps its default limits.
        if (heading) {
            value->SetMinValue(IndexCoefValue(heading->Value));
            value->SetMaxValue(IndexCoefValue(heading->High));
        }
        value->setFixedWidth(70);
        own->addWidget(value);
        // After the loop, row is the first free one; the own line spans both columns.
        grid->addLayout(own, row, 0, 1, 2);
        grid->setColumnStretch(1, 1);
        top->addWidget(group, 0, Qt::AlignLeft);
        Groups[j] = group;
        OwnTexts[j] = text;
        OwnValues[j] = value;
    }
    top->addStretch(1);
    FinishLoading();
}
