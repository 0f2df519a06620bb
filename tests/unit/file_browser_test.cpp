// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/file_existence.h"
#include "tests/support/form_fixture.h"
#include "tests/support/raw_name.h"
#include "tests/support/wait.h"
#include "ui/file_browser.h"

#include <QComboBox>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QStyle>
#include <QTest>

namespace {

// Drives the file browser over a temporary start folder and checks what the folder list, the file
// list, the drive box and the chosen file name then hold. Tests that need entries on disk make
// them before calling enterFolder, then read the rows back as plain text. RawName makes entries
// whose names are Windows-1251 bytes, and fileExists checks that a name the browser gives out
// leads back to the file on disk.
struct FileBrowsing : FormFixture {
    // The temporary QFile closes at the end of the statement and leaves an empty file behind,
    // which is enough because these tests look at names alone.
    void touch(const QString &name) { QFile(startDir.file(name)).open(QIODevice::WriteOnly); }

    QStringList listed(QListWidget *list) const
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    // QIcon has no equality operator, so two icons are compared by the image each one draws at 14
    // pixels.
    static QImage picture(const QIcon &icon) { return icon.pixmap(14).toImage(); }

    bool everyFileRowShows(const QIcon &icon) const
    {
        for (int i = 0; i < ui().fileList->count(); ++i) {
            if (picture(ui().fileList->item(i)->icon()) != picture(icon))
                return false;
        }
        // An empty list answers false; otherwise a wait on this check would succeed before there
        // was a row to look at.
        return ui().fileList->count() > 0;
    }
};

TEST_F(FileBrowsing, ListsWaveFilesOfAnyCaseSortedWithoutHiddenOnes)
{
    // The first three names differ in the case of their extension and must be listed. The rest
    // must not: another extension, a hidden file, and a name that is "wav" without a dot.
    for (const char *name : {"b.wav", "A.WAV", "c.Wav", "notes.txt", ".hidden.wav", "wav"})
        touch(QString::fromLatin1(name));
    // A folder whose name ends in .wav is no wave file and must stay out of the file list.
    QDir().mkdir(startDir.file("folder.wav"));
    ui().fileBrowser->enterFolder(startDir.path());
    EXPECT_EQ(listed(ui().fileList), (QStringList{"A.WAV", "b.wav", "c.Wav"}));
}

TEST_F(FileBrowsing, NamesInWindows1251BytesAreListedAndFoundAgain)
{
    // The path is kept as bytes so that the raw name can be appended unchanged; a QString would be
    // encoded again on its way to the disk.
    const QByteArray folder = QFile::encodeName(startDir.path()) + '/';
    const RawName bell(folder + "\xE7\xE2\xEE\xED\xEE\xEA.WAV"); // "звонок.WAV" in Windows-1251
    const RawName song(folder + "\xCF\xE5\xF1\xED\xFF.txt");
    touch(QStringLiteral("гимн.wav")); // in UTF-8
    ui().fileBrowser->enterFolder(startDir.path());
    ASSERT_EQ(listed(ui().fileList), (QStringList{QStringLiteral("гимн.wav"), QStringLiteral("звонок.WAV")}));

    for (int row = 0; row < 2; ++row) {
        ui().fileList->item(row)->setSelected(true);
        // The browser gives the name as decoded text, which is not what the disk holds for the
        // Windows-1251 file, so fileExists has to find the stored bytes from that text.
        EXPECT_TRUE(fileExists(ui().fileBrowser->fileName())) << row;
    }
    EXPECT_TRUE(fileExists(startDir.file(QStringLiteral("зв*.WAV"))));
    // The file on disk ends in .WAV, so the same name in small letters must not be found.
    EXPECT_FALSE(fileExists(startDir.file(QStringLiteral("звонок.wav"))));
}

TEST_F(FileBrowsing, AFolderNamedInWindows1251BytesIsListedEnteredAndItsFilesFound)
{
    const QByteArray folder = QFile::encodeName(startDir.path()) + "/\xEF\xE0\xEF\xEA\xE0"; // "папка"
    // The folder has to be made before the file inside it, so the order of these two declarations
    // matters.
    const RawName inner(folder, RawName::Folder);
    const RawName bell(folder + "/\xE7\xE2\xEE\xED\xEE\xEA.wav"); // "звонок.wav"
    ui().fileBrowser->enterFolder(startDir.path());
    const QStringList rows = listed(ui().folderList);
    ASSERT_EQ(rows.last().trimmed(), QStringLiteral("папка"));

    // Subfolders come after the parents, so the only subfolder is the last row. The signal is
    // emitted directly, which spares the test a real double click.
    emit ui().folderList->itemActivated(ui().folderList->item(int(rows.size()) - 1));
    EXPECT_EQ(messages.errors, QStringList{});
    EXPECT_EQ(ui().fileBrowser->folder(), QDir(startDir.path()).absolutePath() + QStringLiteral("/папка"));
    // The folder just entered has no subfolders, so it closes the list itself, as the last of the
    // parents.
    EXPECT_EQ(listed(ui().folderList).last().trimmed(), QStringLiteral("папка"));
    ASSERT_EQ(listed(ui().fileList), QStringList{QStringLiteral("звонок.wav")});
    ui().fileList->item(0)->setSelected(true);
    EXPECT_TRUE(fileExists(ui().fileBrowser->fileName()));
}

TEST_F(FileBrowsing, TheFileNameIsTheSelectedEntrysFullPathOrNothing)
{
    touch("one.wav");
    ui().fileBrowser->enterFolder(startDir.path());
    // Entering a folder selects nothing, and the name is then empty rather than the folder's path.
    EXPECT_EQ(ui().fileBrowser->fileName(), "");
    ui().fileList->item(0)->setSelected(true);
    EXPECT_EQ(ui().fileBrowser->fileName(), QDir(startDir.path()).absolutePath() + "/one.wav");
}

TEST_F(FileBrowsing, TheFolderListShowsParentsThenSubfoldersAndOpensOnActivation)
{
    QDir(startDir.path()).mkpath("inner/deeper");
    QDir(startDir.path()).mkpath(".secret");
    ui().fileBrowser->enterFolder(startDir.path());
    const QStringList rows = listed(ui().folderList);
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows.first(), "/");
    EXPECT_EQ(rows.last().trimmed(), "inner");
    // The rows are joined so that one search covers the whole list.
    EXPECT_FALSE(rows.join('|').contains(".secret"));

    QListWidgetItem *inner = ui().folderList->item(int(rows.size()) - 1);
    emit ui().folderList->itemActivated(inner);
    EXPECT_EQ(ui().fileBrowser->folder(), QDir(startDir.path()).absolutePath() + "/inner");
    // Entering a folder also moves the process's working directory. The system reports that
    // directory with links resolved, hence canonicalPath() here and absolutePath() above.
    EXPECT_EQ(QDir::currentPath(), QDir(startDir.file("inner")).canonicalPath());
    EXPECT_EQ(listed(ui().folderList).last().trimmed(), "deeper");
}

TEST_F(FileBrowsing, AFolderThatCannotBeEnteredShowsTheErrorBoxAndTheListsStay)
{
    touch("stay.wav");
    ui().fileBrowser->enterFolder(startDir.path());
    // Giving the list as parent appends the row to it. The row points at a folder that was never
    // made, as if it had been deleted after the list was filled.
    auto *gone = new QListWidgetItem("  gone", ui().folderList);
    gone->setData(Qt::UserRole, startDir.file("gone"));
    emit ui().folderList->itemActivated(gone);
    EXPECT_EQ(messages.errors, QStringList{"File not found"});
    // After the failure the browser must still name the old folder, and the file list must still
    // hold its file.
    EXPECT_EQ(ui().fileBrowser->folder(), QDir(startDir.path()).absolutePath());
    EXPECT_EQ(listed(ui().fileList), QStringList{"stay.wav"});
}

TEST_F(FileBrowsing, VolumesStandForDrivesWithTheRootFirst)
{
    ASSERT_GE(ui().driveBox->count(), 1);
    EXPECT_EQ(ui().driveBox->itemText(0), "/");
}

// The icon theme's search is left until the window has appeared; rows keep
// the icon's room meanwhile, and every later folder's rows have the icon.
TEST_F(FileBrowsing, FileRowsGetTheStyleFileIconOnceTheListHasBeenPainted)
{
    using namespace std::chrono_literals;
    touch(QStringLiteral("a.wav"));
    QDir().mkdir(startDir.file("inner"));
    QFile(startDir.file("inner/b.wav")).open(QIODevice::WriteOnly);
    const QIcon fileIcon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    ui().fileBrowser->enterFolder(startDir.path());
    // The window has not been shown yet, so the rows must not have the style's icon.
    ASSERT_FALSE(everyFileRowShows(fileIcon));
    EXPECT_EQ(ui().fileList->item(0)->icon().actualSize(QSize(14, 14)), QSize(14, 14));

    form->show();
    // Painting happens in the event loop some time after show(), so the icons are waited for.
    EXPECT_TRUE(waitUntil([&] { return everyFileRowShows(fileIcon); }, 5s));
    ui().fileBrowser->enterFolder(startDir.file("inner"));
    // No wait here: once the icon is known, a newly entered folder must have it on its rows at
    // once.
    EXPECT_TRUE(everyFileRowShows(fileIcon));
}

} // namespace
