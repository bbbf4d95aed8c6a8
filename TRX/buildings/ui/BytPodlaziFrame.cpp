/*
 * Shows a unit's floor areas as four grids stacked one below another, each bound by its Reference
 * to one list of the record. The constructor builds the four blocks in a loop, and InitFrameParams
 * later rewrites their captions and shows or hides the fourth for the decree. Cells are filled on
 * request from the record, and grid heights follow the number of rows because scroll bars are
 * switched off.
 */
#include "BytPodlaziFrame.h"

#include "ConstructionShares.h"
#include "VXDataObject.h"
#include "VXExpEdit.h"
#include "VXExpression.h"
#include "VXGrid.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXScrollBox.h"
#include "VXStringEdit.h"
#include "VyhlaskaCode.h"

#include <QTimer>
#include <QVBoxLayout>

namespace {

// The position here is the index of the panel, label and grid as well, so it must stay in step
// with kDesignCaptions and with the indexes used in InitFrameParams.
constexpr const char* kLists[4] = {"Plocha", "Plocha B", "Plocha T", "Plocha G"};
constexpr const char* kDesignCaptions[4] = {
    "Podlahové plochy jednotek:", "Podlahové plochy balkonů:", "Podlahové plochy teras a sklepů:",
    "Podlahové plochy místností se zkoseným stropem pod 2m, místnosti sklepů a garáží v RD:"};

// The area and its value as the grid's expression editor shows them after an edit.
QString AreaCell(const TVXString& expression) {
    // Joins the expression and its evaluated result with a semicolon: for 3*4 the part after it
    // shows 12 with two decimals in place of the percent sign.
    return VXToQString(expression) + ";" + VXToQString(ExpressionResultText(expression.c_str(), "= % m2", 2));
}

// With rows of 20 pixels, three rows give 3 * 20 + 4 = 64.
void FitGrid(TVXGrid* grid) {
    grid->setFixedHeight(grid->RowCount() * grid->DefaultRowHeight + 4);
}

} // namespace

TFBytPodlaziFrame::TFBytPodlaziFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FBytPodlaziFrame");
    AutoSize = true;
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(2);
    // Addresses of the four members, so that the loop can store its grids in separately named
    // fields.
    TVXGrid** grids[4] = {&VXGrid1, &VXGrid2, &VXGrid3, &VXGrid4};
    const int32_t widths[4] = {49, 267, 56, 373};
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        auto* panel = new TVXPanel(this, this);
        panel->setObjectName("VXPanel" + n);
        panel->BevelOuter = bvNone;
        auto* l = new QVBoxLayout(panel);
        l->setContentsMargins(4, 2, 4, 2);
        l->setSpacing(1);
        auto* label = new TVXLabel(panel, this);
        label->setObjectName("VXLabel" + n);
        label->SetAutoWidth(true);
        label->SetText(QString::fromUtf8(kDesignCaptions[i]));
        label->setMinimumHeight(label->sizeHint().height() + 2);
        l->addWidget(label);

        auto* grid = new TVXGrid(panel, this);
        grid->setObjectName("VXGrid" + n);
        grid->Reference = kLists[i];
        grid->ReferenceType = rtSeqEditor;
        grid->SetColCount(4);
        // The editor names carry the block number and must equal the object names set below; block
        // 2 uses NazevEdit2 and PlochaEdit2.
        grid->ColControls = {"", "NazevEdit" + n, "", "PlochaEdit" + n};
        for (int32_t c = 0; c < 4; ++c)
            grid->SetColWidth(c, widths[c]);
        grid->setFrameShape(QFrame::NoFrame);
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setFixedWidth(49 + 267 + 56 + 373 + 4);
        l->addWidget(grid);

        auto* name = new TVXStringEdit(panel, this);
        name->setObjectName("NazevEdit" + n);
        name->Reference = "Nazev";
        name->ControlFunction = cfGridPattern;
        // Four pixels narrower than its column, 263 of 267; the area editor below likewise takes
        // 369 of 373.
        name->setFixedWidth(widths[1] - 4);
        name->hide();
        auto* area = new TVXExpEdit(panel, this);
        area->setObjectName("PlochaEdit" + n);
        area->Reference = "Plocha";
        area->SetResultText("= % m2");
        area->SetDecimalPlaces(2);
        VXRefuseNegative(area, QStringLiteral("Plocha"));
        area->ControlFunction = cfGridPattern;
        area->SetEditWidth(120);
        area->setFixedWidth(widths[3] - 4);
        area->hide();

        grid->OnGetData = [this](TVXGrid* g, bool& handled) { VXGridGetData(g, handled); };
        // The grids have no scroll bars: each keeps the height of all its lines.
        auto fit = [grid] { QTimer::singleShot(0, grid, [grid] { FitGrid(grid); }); };
        // The resize is queued for the next pass of the event loop, so the row count is read after
        // the grid has finished the insertion or deletion. Having the grid as the timer's context
        // cancels the call if the grid is destroyed first.
        grid->OnInsertLine = [fit](TVXGrid*, TVXDataObject*, TVXDataObject*&) { fit(); };
        grid->OnDeleteLine = [fit](TVXGrid*, TVXDataObject*, int32_t) { fit(); };
        grid->OnEnableCell = [this](TVXGrid* g, int32_t c, int32_t r, uint8_t& s) {
            VXGridEnableCell(g, c, r, s);
        };
        top->addWidget(panel);
        VXPanel[i] = panel;
        VXLabel[i] = label;
        *grids[i] = grid;
    }
    // Takes up the spare height, so the blocks stay together at the top when the fourth is hidden.
    top->addStretch(1);
    FinishLoading();
}

// The captions are first reset to their defaults, because the frame may be set up again for
// another decree and the branches below do not rewrite all of them. Without the reset, the balcony
// caption of the newer decrees would remain after a switch to an older one.
void TFBytPodlaziFrame::InitFrameParams(uint8_t decree) {
    for (int i = 0; i < 4; ++i)
        VXLabel[i]->SetText(QString::fromUtf8(kDesignCaptions[i]));
    if (VyhlaskaAtLeast(decree, VYHLASKA_3_2008)) {
        VXLabel[1]->SetText(QString::fromUtf8("Podlahové plochy balkonů, teras a pavlačí:"));
        VXLabel[2]->SetText(QString::fromUtf8("Podlahové plochy sklepů a půd, které nejsou místnostmi:"));
        VXPanel[3]->show();
    } else {
        VXPanel[3]->hide();
        // Decrees up to 540/2002 name terraces alone; the later ones before 3/2008 add cellars.
        VXLabel[2]->SetText(QString::fromUtf8(VyhlaskaAtMost(decree, VYHLASKA_540_2002)
                                                  ? "Podlahové plochy teras:"
                                                  : "Podlahové plochy teras a sklepů:"));
    }
}

void TFBytPodlaziFrame::VXGridGetData(TVXGrid* sender, bool& handled) {
    handled = true;
    // The grid may ask for data before the frame is bound to a record, so binding is attempted
    // here; if it fails, the list stays null.
    if (!DataObject) Bind(false);
    TVXList* list = DataObject ? DataObject->GetList(sender->Reference.toUtf8().constData()) : nullptr;
    const int32_t n = ListCount(list);
    // The extra row is the blank one for a new entry, so an empty list still shows one line. The
    // height is adjusted at once, as the row count is already final here.
    sender->SetRowCount(n + 1);
    FitGrid(sender);
    for (int32_t r = 0; r <= n; ++r) {
        TVXDataObject* row = r < n ? ListRecord(list, static_cast<uint16_t>(r)) : nullptr;
        sender->SetCell(0, r, QString::fromUtf8("název:"));
        sender->SetCell(1, r, row ? VXToQString(row->GetString("Nazev")) : QString());
        sender->SetCell(2, r, QString::fromUtf8("plocha:"));
        // The blank row passes an empty expression through the same formatting as the filled ones.
        sender->SetCell(3, r, AreaCell(row ? row->GetExpression("Plocha") : TVXString()));
    }
}

// State 1 goes to the caption columns 0 and 2, state 0 to the name and area columns, which have
// editors.
void TFBytPodlaziFrame::VXGridEnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    state = col == 0 || col == 2 ? 1 : 0;
}
