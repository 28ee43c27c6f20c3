/*
 * Builds the maximised help windows. Each loads its text once at construction, shows it in a text
 * box and adds web links and a Return button. Activated links go to openLink, which hands the
 * address to the desktop and tells the user when nothing opens it. Return and the frame's close
 * button both put back the original text, hide this window and show Form1.
 */
#include "shell/HelpTextWindow.h"

#include "platform/Dialogs.h"
#include "shell/HelpTexts.h"
#include "shell/WindowManager.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vornpro {

const std::array<HelpWindowDescriptor, 4> &helpWindowDescriptors()
{
    // Field order: window name, caption, text name, readOnly, scrollBar, orderingLink, Return
    // caption. Form33 and Form34 are editable. Only Form34 has the ordering link and no scroll
    // bar.
    static const std::array<HelpWindowDescriptor, 4> descriptors = {{
            {QStringLiteral("Form31"), QStringLiteral("Navigation"), QStringLiteral("navigation"),
                    true, true, false, QStringLiteral("&Return")},
            {QStringLiteral("Form32"), QStringLiteral("Certification.."),
                    QStringLiteral("certification"), true, true, false, QStringLiteral("&Return")},
            {QStringLiteral("Form33"), QStringLiteral("Read Me"), QStringLiteral("readme"), false,
                    true, false, QStringLiteral("Return")},
            {QStringLiteral("Form34"), QStringLiteral("Ordering"), QStringLiteral("ordering"),
                    false, false, true, QStringLiteral("Return")},
    }};
    return descriptors;
}

namespace {

QLabel *linkLabel(const QString &name, const QString &caption, const QUrl &address)
{
    // The address and caption are HTML-escaped, so characters such as & or < cannot break the
    // anchor markup.
    auto *label
            = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                                 .arg(address.toString().toHtmlEscaped(), caption.toHtmlEscaped()));
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    // Links answer to mouse or keyboard. Because the label does not open links itself, activation
    // only emits linkActivated for openLink.
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setToolTip(address.toString());
    return label;
}

} // namespace

HelpTextWindow::HelpTextWindow(const HelpWindowDescriptor &descriptor, QWidget *parent)
    : QWidget(parent)
    , m_text(helpText(descriptor.textName))
{
    setWindowTitle(descriptor.caption);
    setWindowState(Qt::WindowMaximized);

    m_textBox = new QPlainTextEdit(m_text);
    m_textBox->setObjectName(QStringLiteral("Text1"));
    m_textBox->setReadOnly(descriptor.readOnly);
    m_textBox->setTabChangesFocus(true);
    // With scrollBar false the vertical bar is off entirely, even when the text overflows.
    m_textBox->setVerticalScrollBarPolicy(
            descriptor.scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);

    // Read once here, so settings changed later do not reach links already built.
    const HelpAddresses addresses = helpAddresses();
    auto *links = new QHBoxLayout;
    if (descriptor.orderingLink) {
        QLabel *ordering = linkLabel(
                QStringLiteral("lblOrdering"), addresses.ordering.toString(), addresses.ordering);
        connect(ordering, &QLabel::linkActivated, this, &HelpTextWindow::openLink);
        links->addWidget(ordering);
    }
    QLabel *webHelp = linkLabel(QStringLiteral("lblWebHelp"),
            QStringLiteral("Click Here for Web help"), addresses.webHelp);
    connect(webHelp, &QLabel::linkActivated, this, &HelpTextWindow::openLink);
    links->addWidget(webHelp);
    links->addStretch();
    auto *returnButton = new QPushButton(descriptor.returnCaption);
    returnButton->setObjectName(QStringLiteral("cmdReturn"));
    connect(returnButton, &QPushButton::clicked, this, &HelpTextWindow::returnToMainWindow);
    links->addWidget(returnButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_textBox, 1);
    layout->addLayout(links);
}

void HelpTextWindow::openLink(const QString &address)
{
    // openUrl returns false when no handler takes the address. The user is then told the address
    // to open by hand.
    if (!QDesktopServices::openUrl(QUrl(address)))
        Dialogs::message(QStringLiteral("The web page %1 could not be opened: no web browser "
                                        "answered. Please open it in your browser yourself.")
                                 .arg(address),
                MessageButtons::Ok, MessageIcon::Information);
}

void HelpTextWindow::returnToMainWindow()
{
    // Typed changes are not kept: the next visit shows the text as it was written.
    if (m_textBox->toPlainText() != m_text)
        m_textBox->setPlainText(m_text);
    manager().hide(windowName());
    manager().show(QStringLiteral("Form1"));
}

void HelpTextWindow::frameCloseRequested()
{
    returnToMainWindow();
}

} // namespace vornpro
