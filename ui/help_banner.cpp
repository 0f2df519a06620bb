// SPDX-License-Identifier: GPL-3.0-or-later
// The help banner, its picture's words in the window's language, and the
// about panel. Pointing at the banner shows the about panel; clicking it asks
// the desktop to open the help document, "2.htm", which is looked for in the
// working directory and in the start directory.
#include "ui/main_window.h"

#include "platform/desktop_opener.h"
#include "platform/messages.h"
#include "resources/artwork.h"
#include "resources/texts.h"
#include "ui/mouse_events.h"
#include "ui/panel.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

namespace {

const QString helpDocument = QStringLiteral("2.htm");

} // namespace

void MainWindow::connectHelpBanner()
{
    // The build's picture has the words in the program's own language.
    const QString word = texts::bannerWord();
    const QString subtitle = texts::bannerSubtitle();
    if (word != QString::fromUtf8(texts::bannerWordSource) || subtitle != QString::fromUtf8(texts::bannerSubtitleSource))
        banner->setPixmap(QPixmap::fromImage(bannerPicture(word, subtitle)));
    // A widget hears moves with no button held only while it tracks the
    // mouse; the controls on the window do not, so the window hears only
    // moves over its bare surface.
    setMouseTracking(true);
    banner->setMouseTracking(true);
    watchMouse(banner, {.click = [this] { handle(&MainWindow::bannerClicked); },
                        .mouseUp = [this] { handle(&MainWindow::bannerReleased); },
                        .mouseMove = [this] { handle(&MainWindow::pointerOverBanner); }});
    watchMouse(this, {.mouseMove = [this] { handle(&MainWindow::pointerOverWindow); }});
    watchMouse(webAddressLabel, {.click = [this] { handle(&MainWindow::webAddressClicked); }});
    watchMouse(mailAddressLabel, {.click = [this] { handle(&MainWindow::mailAddressClicked); }});
}

void MainWindow::bannerClicked()
{
    // The bare name follows the file browser, which moves the working
    // directory; after browsing elsewhere this usually fails and the start
    // directory's copy, asked for on the release, opens instead.
    if (!m_desktop.open(QFileInfo(helpDocument).absoluteFilePath()))
        m_messages.showMessage(texts::helpNotOpened());
}

void MainWindow::bannerReleased()
{
    aboutPanel->hide();
    if (!m_desktop.open(m_startDir + u'/' + helpDocument))
        m_messages.showMessage(texts::helpMissing());
}

void MainWindow::pointerOverBanner()
{
    aboutPanel->show();
}

void MainWindow::pointerOverWindow()
{
    aboutPanel->hide();
}

void MainWindow::webAddressClicked()
{
    m_messages.showMessage(texts::webAddressClicked());
    aboutPanel->hide();
}

void MainWindow::mailAddressClicked()
{
    m_messages.showMessage(texts::mailAddressClicked());
    aboutPanel->hide();
}
