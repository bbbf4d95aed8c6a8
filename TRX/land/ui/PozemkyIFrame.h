#pragma once
// TFPozemkyIFrame: the sheet of the six coefficients A to F of the index methods. It edits
// "K_Idx.#n", "K_Str.#n" and "K_Dbl.#n" of its host's record: one option group per coefficient,
// the options' values beside them, and "vlastní:" with the own description and value, which stay
// stored when an option is chosen again. It has no handlers and no state.

#include "HostedFrame.h"

#include <QString>

#include <cstdint>

class TVXDoubleEdit;
class TVXGroupBox;
class TVXStringEdit;

class TFPozemkyIFrame : public THostedFrame {
public:
    static constexpr int Coefficients = 6;

    explicit TFPozemkyIFrame(TVXComponent* owner, QWidget* parent = nullptr);

    // A table value as the sheet shows it: "0.6", "1.25", "2.0".
    static QString ValueText(uint16_t hundredths);

    // Group j (0 to 5 for A to F), named VXGroupBox1 to VXGroupBox6, and its own edits.
    TVXGroupBox* Groups[Coefficients] = {};
    TVXStringEdit* OwnTexts[Coefficients] = {};
    TVXDoubleEdit* OwnValues[Coefficients] = {};
};
