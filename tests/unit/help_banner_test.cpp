// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/texts.h"
#include "tests/support/form_fixture.h"
#include "ui/file_browser.h"
#include "ui/panel.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

// Two pixels of bare window between the progress bars' panel and the
// options' panel.
const QPoint bareSurface(300, 320);

// Shows the form and gives the tests a second folder to browse to, so that the working directory
// can differ from the start directory. What the form asks the desktop to open collects in
// desktop.requests and the message boxes in messages.messages. Both only grow until forget()
// empties them, so a test calls it between cases to compare one gesture at a time.
struct HelpBanner : FormFixture {
    void SetUp() override
    {
        showAndActivate();
        forget(); // activation says there is no settings file yet
        QDir(startDir.path()).mkdir("elsewhere");
        // The platform drops a move to where the pointer already is, and an
        // earlier test may have left it over the banner.
        QTest::mouseMove(form.get(), bareSurface);
    }

    // The canonical path is used because the expected requests are compared as text, and a link in
    // the temporary path would make equal places look different.
    QString inStart(const char *name) const { return QDir(startDir.path()).canonicalPath() + u'/' + QLatin1String(name); }
    void writeHelp(const QString &path) { QFile(path).open(QIODevice::WriteOnly); }
    // Entering a folder changes the working directory of the process, which is what sets the two
    // places for the help file apart.
    void browseElsewhere() { ui().fileBrowser->enterFolder(startDir.file("elsewhere")); }
    void forget()
    {
        desktop.requests.clear();
        messages.messages.clear();
    }
};

const QString workingDirFailed = QStringLiteral("Не получилось. Похоже - нет нужного файла.");
// Only this text names the file, so the messages tell which of the two requests failed.
const QString startDirFailed = QStringLiteral("Не получилось. Похоже - нет файла \"2.htm\"");

TEST_F(HelpBanner, ALeftClickAsksForTheWorkingDirectorysCopyThenTheStartDirectorys)
{
    struct Case {
        bool inStartDir;
        bool browsed;
        QStringList messages;
    };
    // With the file in the start directory and the browser elsewhere, the first request fails and
    // the second succeeds, so only the working directory's message is expected. Without browsing,
    // both requests name the same path and fail or succeed together.
    const Case cases[] = {
        {true, false, {}},
        {false, false, {workingDirFailed, startDirFailed}},
        {true, true, {workingDirFailed}},
        {false, true, {workingDirFailed, startDirFailed}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "in the start directory: " << c.inStartDir << ", browsed: " << c.browsed);
        // The copy left by the case before has to go first, or a case without the file would find
        // it.
        QFile::remove(inStart("2.htm"));
        if (c.inStartDir)
            writeHelp(inStart("2.htm"));
        // This brings the working directory back to the start directory after a case that browsed
        // away.
        ui().fileBrowser->enterFolder(startDir.path());
        if (c.browsed)
            browseElsewhere();
        forget();

        QTest::mouseClick(ui().banner, Qt::LeftButton);
        const QString workingDir = c.browsed ? inStart("elsewhere/2.htm") : inStart("2.htm");
        // Both requests are expected in every case: the second is made even when the first has
        // succeeded.
        EXPECT_EQ(desktop.requests, (QStringList{workingDir, inStart("2.htm")}));
        EXPECT_EQ(messages.messages, c.messages);
    }
}

TEST_F(HelpBanner, TheBannerAsksOnEachReleaseAndOnlyALeftClickAlsoAsksForTheBareName)
{
    // Both folders get a copy, so no request fails and the gestures differ only in the paths they
    // ask for.
    writeHelp(inStart("2.htm"));
    browseElsewhere();
    writeHelp(inStart("elsewhere/2.htm"));
    const QString bare = inStart("elsewhere/2.htm");
    const QString fromStart = inStart("2.htm");

    struct Case {
        const char *gesture;
        std::function<void()> perform;
        QStringList requests;
    };
    // A double click holds two releases, each asking for the start directory's copy, but only its
    // first half counts as a click and asks for the working directory's copy too. That makes three
    // requests, the bare name first.
    const Case cases[] = {
        {"right click", [&] { QTest::mouseClick(ui().banner, Qt::RightButton); }, {fromStart}},
        {"middle click", [&] { QTest::mouseClick(ui().banner, Qt::MiddleButton); }, {fromStart}},
        {"double click", [&] { QTest::mouseDClick(ui().banner, Qt::LeftButton); }, {bare, fromStart, fromStart}},
        {"left press released elsewhere",
         [&] {
             // The button goes down on the banner and up over another widget. That is no click, so
             // the bare name is not asked for, but the release still brings the other request.
             QTest::mousePress(ui().banner, Qt::LeftButton);
             QTest::mouseRelease(ui().slotFileFields[0], Qt::LeftButton);
         },
         {fromStart}},
    };
    for (const Case &c : cases) {
        forget();
        c.perform();
        EXPECT_EQ(desktop.requests, c.requests) << c.gesture;
        EXPECT_TRUE(messages.messages.isEmpty()) << c.gesture;
    }
}

TEST_F(HelpBanner, TheAboutPanelShowsOverTheBannerAndHidesOnlyOverBareSurface)
{
    QTest::mouseMove(ui().banner);
    EXPECT_TRUE(ui().aboutPanel->isVisible());
    // The casts give the list one element type, which the loop needs because the controls are of
    // different classes.
    for (QWidget *control : {static_cast<QWidget *>(ui().aboutTitleLabel), static_cast<QWidget *>(ui().aboutPanel),
                             static_cast<QWidget *>(ui().fileList), static_cast<QWidget *>(ui().optionsPanel)}) {
        QTest::mouseMove(control);
        EXPECT_TRUE(ui().aboutPanel->isVisible()) << control->objectName().toStdString();
    }
    // Held on a control, the button carries the moves up to the window.
    QTest::mousePress(ui().aboutTitleLabel, Qt::LeftButton);
    QTest::mouseMove(ui().aboutTitleLabel, QPoint(3, 3));
    QTest::mouseRelease(ui().aboutTitleLabel, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(ui().aboutPanel->isVisible());

    QTest::mouseMove(form.get(), bareSurface);
    EXPECT_FALSE(ui().aboutPanel->isVisible());

    // The panel is brought back first, so that its absence afterwards is the work of the release
    // alone.
    QTest::mouseMove(ui().banner);
    QTest::mouseClick(ui().banner, Qt::RightButton);
    EXPECT_FALSE(ui().aboutPanel->isVisible()) << "a release over the banner hides it";
}

TEST_F(HelpBanner, TheAddressLabelsAnswerWithTheirMessageAndThenHideThePanel)
{
    struct Case {
        QLabel *label;
        QString message;
    };
    const Case cases[] = {
        {ui().webAddressLabel, QStringLiteral("Получилось! Попал! - Молодец! 8)\r\nможет мануал почитаешь?")},
        {ui().mailAddressLabel, QStringLiteral("А не работает... 8(")},
    };
    for (const Case &c : cases) {
        bool shownDuringMessage = false;
        // The callback runs while the message is up and notes whether the panel is visible at that
        // moment, which proves that the panel hides after the message and not before it.
        messages.whileShown = [&](const QString &) { shownDuringMessage = ui().aboutPanel->isVisible(); };
        // The case before has hidden the panel, so the pointer goes over the banner to show it
        // again before the label is clicked.
        QTest::mouseMove(ui().banner);
        QTest::mouseClick(c.label, Qt::LeftButton);
        EXPECT_EQ(messages.messages, QStringList{c.message});
        EXPECT_TRUE(shownDuringMessage);
        EXPECT_FALSE(ui().aboutPanel->isVisible());
        // A click on a label must not count as one on the banner, which would ask for the help
        // file.
        EXPECT_TRUE(desktop.requests.isEmpty());
        forget();
    }
}

} // namespace
