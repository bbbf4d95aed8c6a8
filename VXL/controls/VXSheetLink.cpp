/*
 * Casts a control's Sheet link to the sheet interface, or gives null.
 */
#include "VXSheetLink.h"

#include "VXWinControl.h"

IVXSheet* VXSheetOf(const TVXWinControl* control) {
    return control ? dynamic_cast<IVXSheet*>(control->Sheet.data()) : nullptr;
}
