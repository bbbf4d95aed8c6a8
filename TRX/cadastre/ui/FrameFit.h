#pragma once
// A frame that changed its size makes the scroll box around it fit its content again.

class QWidget;

// Resizes the frame to its content, then fits the first scroll box among its ancestors.
void FitFrameInScrollBox(QWidget* frame);
