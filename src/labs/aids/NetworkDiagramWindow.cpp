/*
 * Defines the network diagram window and its device combo box. DeviceComboBox signals before each
 * drop-down so that the window can refill the list from the lab record. It announces a choice only
 * when the choice comes from the list, not from Enter in the edit field. The window shows the
 * sublab's diagram and passes list picks to chooseListedDevice. On Select & Exit it runs
 * deviceswitch::selectAndExit and applies the console text and keys that come back. A wrong device
 * leaves the window open after a message; any other outcome closes it.
 */
#include "labs/aids/NetworkDiagramWindow.h"

#include "labs/aids/AidWindowSupport.h"
#include "labs/aids/DeviceSwitch.h"
#include "labs/aids/SublabRow.h"
#include "labs/console/ConsoleLink.h"
#include "labs/exercise/LabExercise.h"
#include "platform/Dialogs.h"
#include "platform/Pictures.h"
#include "shell/WindowManager.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace vornpro {

namespace {

// The events by which the list hands on the entry under the mouse or the highlighted one.
bool choosesListEntry(const QEvent *event)
{
    // A mouse release on the popup picks the entry under the pointer.
    if (event->type() == QEvent::MouseButtonRelease)
        return true;
    // Both key event types are caught, so Enter or Select counts whichever of them the list
    // receives.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
}

} // namespace

DeviceComboBox::DeviceComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // Installed after the list's own filters, so these run first.
    view()->installEventFilter(this);
    // Both the view and its viewport are filtered, because mouse releases reach the viewport while
    // key presses reach the view.
    view()->viewport()->installEventFilter(this);
    // In an editable combo, activated also fires for Enter in the edit field; the flag separates a
    // list choice from that case.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_choosingFromList)
            Q_EMIT chosenFromList(index);
    });
}

void DeviceComboBox::showPopup()
{
    // The signal comes before the base class opens the popup, so the popup shows the rebuilt list.
    Q_EMIT droppingDown();
    QComboBox::showPopup();
}

bool DeviceComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // While the flag is set, the re-sent event goes straight to the base filter, so re-sending it
    // does not loop back here.
    if (m_choosingFromList || !choosesListEntry(event))
        return QComboBox::eventFilter(watched, event);
    // The box announces a choice from the list while it delivers this event; an announcement
    // at any other time comes from the edit field.
    m_choosingFromList = true;
    // sendEvent delivers the event again synchronously, so the list's own handling emits activated
    // while the flag is true. Returning true then stops the original delivery from handling the
    // event a second time.
    QCoreApplication::sendEvent(watched, event);
    m_choosingFromList = false;
    return true;
}

NetworkDiagramWindow::NetworkDiagramWindow(WindowManager &manager)
    : m_windows(manager)
{
    setFixedAidFrame(this);
    m_logo = makeLogoBox(this);
    m_logo->setToolTip(QStringLiteral("Network Diagram."));

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);

    // The diagram keeps its own size; a larger one scrolls inside the diagram area.
    auto *diagramArea = new QScrollArea(this);
    diagramArea->setFrameShape(QFrame::NoFrame);
    diagramArea->setMinimumSize(twips(7035), twips(6300));
    // The label is created without a parent; setWidget makes the scroll area its parent.
    m_diagram = new QLabel;
    m_diagram->setObjectName(QStringLiteral("Image1"));
    // Word wrap lets any text shown in the picture's place wrap instead of running on one long
    // line.
    m_diagram->setWordWrap(true);
    diagramArea->setWidget(m_diagram);

    auto *prompt = new QLabel(QStringLiteral("Select the Device to Configure it"), this);
    prompt->setObjectName(QStringLiteral("Label1"));

    m_devices = new DeviceComboBox(this);
    m_devices->setObjectName(QStringLiteral("Combo1"));
    m_devices->setEditable(true);
    // With NoInsert, typed text never becomes an entry; the list holds only what rebuildDeviceList
    // puts in it.
    m_devices->setInsertPolicy(QComboBox::NoInsert);
    m_devices->setMinimumWidth(twips(1935));
    // "devices" is the starting text, which selectAndExit treats as no choice.
    m_devices->setEditText(QStringLiteral("devices"));

    auto *selectButton = new QPushButton(QStringLiteral("&Select && Exit"), this);
    selectButton->setObjectName(QStringLiteral("Command1"));
    selectButton->setToolTip(QStringLiteral("Exit Network Diagram."));

    auto *side = new QVBoxLayout;
    side->addStretch();
    side->addWidget(prompt);
    side->addWidget(m_devices);
    side->addSpacing(twips(600));
    side->addWidget(selectButton, 0, Qt::AlignHCenter);
    auto *body = new QHBoxLayout;
    body->addWidget(diagramArea, 1);
    body->addSpacing(twips(1000));
    body->addLayout(side);
    auto *root = new QVBoxLayout(this);
    root->addWidget(m_logo, 0, Qt::AlignLeft);
    root->addWidget(line);
    root->addLayout(body, 1);
    root->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_devices, &DeviceComboBox::droppingDown, this,
            &NetworkDiagramWindow::rebuildDeviceList);
    connect(m_devices, &DeviceComboBox::chosenFromList, this, &NetworkDiagramWindow::chooseDevice);
    connect(selectButton, &QPushButton::clicked, this, &NetworkDiagramWindow::selectAndExit);

    // The diagram is loaded last, once every widget it touches exists.
    loadDiagram();
}

void NetworkDiagramWindow::loadDiagram()
{
    const LabExercise &lab = labExercise();
    setWindowTitle(lab.CurrentSublabName);
    showPictureOrNote(m_logo, lab.LogoPicturePath);

    LabConnection connection;
    // A connection that did not open reports its failure at the first scan.
    const Result<std::optional<LabRow>> sublab = findSublabRow(connection, lab.CurrentSublabName);
    if (!sublab.ok()) {
        // Switching devices needs no diagram: the window stays usable without one.
        m_diagram->setText(QStringLiteral("The network diagram cannot be shown."));
        // The scroll area keeps its widget at the widget's own size, so the label must be resized
        // to fit its new text.
        m_diagram->adjustSize();
        reportLabDatabaseUnreadable(
                QStringLiteral("The network diagram"), sublab.error().description);
        return;
    }
    if (const std::optional<LabRow> &row = sublab.value())
        showPictureOrNote(m_diagram, row->at(sublabcolumn::NetDiagram).toString());
}

void NetworkDiagramWindow::rebuildDeviceList()
{
    // Rebuilding the list must not change what the edit field shows.
    const QString shown = m_devices->currentText();
    // clear() also empties the edit field, which is why its text is saved first and set again
    // afterwards.
    m_devices->clear();
    m_devices->addItems(deviceswitch::deviceListEntries(labExercise()));
    // Index -1 leaves no entry selected, so no entry's text takes over the edit field before it is
    // restored.
    m_devices->setCurrentIndex(-1);
    m_devices->setEditText(shown);
}

void NetworkDiagramWindow::chooseDevice(int index)
{
    // The entry's text keeps any "*" mark; chooseListedDevice stores it as it is, and
    // selectAndExit strips it later.
    deviceswitch::chooseListedDevice(labExercise(), m_devices->itemText(index));
}

void NetworkDiagramWindow::selectAndExit()
{
    // The console is enabled first, whatever the outcome, even when a wrong device keeps the
    // window open.
    enableConsole(m_windows);
    ConsoleLink *console = findConsoleLink(m_windows);
    const deviceswitch::Result result = deviceswitch::selectAndExit(
            labExercise(), m_devices->currentText(), console ? console->consoleText() : QString());
    if (result.outcome == deviceswitch::Outcome::WrongDevice) {
        Dialogs::message(deviceswitch::wrongDeviceMessage, MessageButtons::Ok, MessageIcon::None,
                deviceswitch::wrongDeviceTitle);
        return;
    }
    // NoDeviceChosen, and a first-Enter switch to any device but S2, come back without console
    // text, so the window just closes.
    if (console && result.consoleText) {
        console->replaceConsoleText(*result.consoleText);
        // The keys are sent after the text is replaced, so Up and End act on the new text.
        console->sendConsoleKeys(result.keys);
        console->focusConsole();
    }
    m_windows.close(windowName());
}

void NetworkDiagramWindow::unload()
{
    giveConsoleBack(m_windows);
}

} // namespace vornpro
