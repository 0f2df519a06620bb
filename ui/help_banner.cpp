// The help banner and the about panel. Pointing at the banner shows the about
// panel; clicking it asks the desktop to open the help document, "2.htm",
// which is looked for in the working directory and in the start directory.
#include "ui/main_window.h"

#include "platform/desktop_opener.h"
#include "platform/messages.h"
#include "resources/texts.h"
#include "ui/mouse_events.h"
#include "ui/panel.h"

#include <QFileInfo>
#include <QLabel>

namespace {

const QString helpDocument = QStringLiteral("2.htm");

} // namespace

void TForm1::connectHelpBanner()
{
    // A widget hears moves with no button held only while it tracks the
    // mouse; the controls on the window do not, so the window hears only
    // moves over its bare surface.
    setMouseTracking(true);
    Image1->setMouseTracking(true);
    watchMouse(Image1, {.click = [this] { handle(&TForm1::Help21Click); },
                        .mouseUp = [this] { handle(&TForm1::Image1MouseUp); },
                        .mouseMove = [this] { handle(&TForm1::Image1MouseMove); }});
    watchMouse(this, {.mouseMove = [this] { handle(&TForm1::FormMouseMove); }});
    watchMouse(Label10, {.click = [this] { handle(&TForm1::Label10Click); }});
    watchMouse(Label2, {.click = [this] { handle(&TForm1::Label2Click); }});
}

void TForm1::Help21Click()
{
    // The bare name follows the file browser, which moves the working
    // directory; after browsing elsewhere this usually fails and the start
    // directory's copy, asked for on the release, opens instead.
    if (!m_services.desktop.open(QFileInfo(helpDocument).absoluteFilePath()))
        m_services.messages.showMessage(texts::helpNotOpened());
}

void TForm1::Image1MouseUp()
{
    Panel6->hide();
    if (!m_services.desktop.open(StartDir + u'/' + helpDocument))
        m_services.messages.showMessage(texts::helpMissing());
}

void TForm1::Image1MouseMove()
{
    Panel6->show();
}

void TForm1::FormMouseMove()
{
    Panel6->hide();
}

void TForm1::Label10Click()
{
    m_services.messages.showMessage(texts::webAddressClicked());
    Panel6->hide();
}

void TForm1::Label2Click()
{
    m_services.messages.showMessage(texts::mailAddressClicked());
    Panel6->hide();
}
