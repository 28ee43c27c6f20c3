#pragma once

class QCheckBox;
class QWidget;

namespace vornpro {

// The light grey (RGB 224, 224, 224) on which the score sheet and the wrong-answer windows open.
void useLightGreyBackground(QWidget *window);

// A check box that shows a mark and takes neither clicks nor keys, without looking disabled.
void makeDisplayOnly(QCheckBox *box);

} // namespace vornpro
