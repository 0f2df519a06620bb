/*
 * Checks that the opener refuses a missing document and passes an existing one on as a local file
 * URL, which the test's own handler records.
 */
#include "platform/xdg_desktop_opener.h"
#include "tests/support/scratch_dir.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Stands in for the desktop's launcher: Qt hands every "file:" request to
// it instead of starting an application.
class Launcher : public QObject {
    Q_OBJECT
public slots:
    // Qt looks this slot up by name, so the class needs Q_OBJECT and the moc include at the end.
    void open(const QUrl &url) { started << url; }

public:
    QList<QUrl> started;
};

struct XdgDesktopOpening : testing::Test {
    ScratchWorkingDir dir;
    Launcher launcher;
    XdgDesktopOpener opener;

    void SetUp() override { QDesktopServices::setUrlHandler(QStringLiteral("file"), &launcher, "open"); }
    // The handler is global to the process and must go before launcher is destroyed.
    void TearDown() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
};

TEST_F(XdgDesktopOpening, AMissingDocumentFailsWithoutStartingAnything)
{
    EXPECT_FALSE(opener.open(dir.file("2.htm")));
    EXPECT_TRUE(launcher.started.isEmpty());
}

TEST_F(XdgDesktopOpening, AnExistingDocumentGoesToTheLauncherAsALocalFile)
{
    // The space and the Cyrillic letters must survive the way into a URL and back.
    const QString path = dir.file("справка 2.htm");
    QFile(path).open(QIODevice::WriteOnly);
    EXPECT_TRUE(opener.open(path));
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_TRUE(launcher.started.first().isLocalFile());
    EXPECT_EQ(launcher.started.first().toLocalFile(), path);
}

} // namespace

#include "xdg_desktop_opener_test.moc"
