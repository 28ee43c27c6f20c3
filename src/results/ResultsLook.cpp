#include "results/ResultsLook.h"

#include <QCheckBox>
#include <QWidget>

namespace vornpro {

void useLightGreyBackground(QWidget *window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(224, 224, 224));
    // Dark text on the light grey, also when a dark desktop theme would give light text.
    palette.setColor(QPalette::WindowText, Qt::black);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

void makeDisplayOnly(QCheckBox *box)
{
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
}

} // namespace vornpro
