#pragma once
// The pictures of the attachment windows, drawn here: the list's marks of a source document and
// of an attachment, the dialog's layout pictures and its document buttons.

#include <QPixmap>

#include <cstdint>

// 16 x 16: a source document (a sheet with lines), an attachment (a paper clip).
QPixmap SourceDocumentPicture();
QPixmap AttachmentPicture();
// 52 x 52: the page of a photo-sheet kind (1 to 9 and 30) with its pictures; kind 4 is the quick
// insertion of several pictures.
QPixmap LayoutPicture(uint8_t kind);
// 16 x 16 marks of the document buttons: 'W', 'X', "PDF" and the removal cross.
QPixmap DocumentButtonPicture(char which);
