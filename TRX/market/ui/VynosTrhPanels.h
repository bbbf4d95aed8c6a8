#pragma once
// The library's scroll boxes and panels for the income frames, made apart from the sheets (the two
// control headers cannot meet in one unit).

class QScrollArea;
class QString;
class QWidget;
class TVXComponent;
class TVXPageControl;

// A borderless panel.
QWidget* MakeVynosPanel(QWidget* parent, TVXComponent* owner, const char* name);
// A scroll box as a new tab; its content takes a layout of the caller's.
QScrollArea* MakeVynosScrollTab(TVXComponent* owner, TVXPageControl* pages, const QString& caption,
                                const QString& name);
QWidget* ScrollContent(QScrollArea* box);
