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

struct FileBrowsing : FormFixture {
    void touch(const QString &name) { QFile(startDir.file(name)).open(QIODevice::WriteOnly); }

    QStringList listed(QListWidget *list) const
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    static QImage picture(const QIcon &icon) { return icon.pixmap(14).toImage(); }

    bool everyFileRowShows(const QIcon &icon) const
    {
        for (int i = 0; i < form->fileList->count(); ++i) {
            if (picture(form->fileList->item(i)->icon()) != picture(icon))
                return false;
        }
        return form->fileList->count() > 0;
    }
};

TEST_F(FileBrowsing, ListsWaveFilesOfAnyCaseSortedWithoutHiddenOnes)
{
    for (const char *name : {"b.wav", "A.WAV", "c.Wav", "notes.txt", ".hidden.wav", "wav"})
        touch(QString::fromLatin1(name));
    QDir().mkdir(startDir.file("folder.wav"));
    form->fileBrowser->enterFolder(startDir.path());
    EXPECT_EQ(listed(form->fileList), (QStringList{"A.WAV", "b.wav", "c.Wav"}));
}

TEST_F(FileBrowsing, NamesInWindows1251BytesAreListedAndFoundAgain)
{
    const QByteArray folder = QFile::encodeName(startDir.path()) + '/';
    const RawName bell(folder + "\xE7\xE2\xEE\xED\xEE\xEA.WAV"); // "звонок.WAV" in Windows-1251
    const RawName song(folder + "\xCF\xE5\xF1\xED\xFF.txt");
    touch(QStringLiteral("гимн.wav")); // in UTF-8
    form->fileBrowser->enterFolder(startDir.path());
    ASSERT_EQ(listed(form->fileList), (QStringList{QStringLiteral("гимн.wav"), QStringLiteral("звонок.WAV")}));

    for (int row = 0; row < 2; ++row) {
        form->fileList->item(row)->setSelected(true);
        EXPECT_TRUE(fileExists(form->fileBrowser->fileName())) << row;
    }
    EXPECT_TRUE(fileExists(startDir.file(QStringLiteral("зв*.WAV"))));
    EXPECT_FALSE(fileExists(startDir.file(QStringLiteral("звонок.wav"))));
}

TEST_F(FileBrowsing, AFolderNamedInWindows1251BytesIsListedEnteredAndItsFilesFound)
{
    const QByteArray folder = QFile::encodeName(startDir.path()) + "/\xEF\xE0\xEF\xEA\xE0"; // "папка"
    const RawName inner(folder, RawName::Folder);
    const RawName bell(folder + "/\xE7\xE2\xEE\xED\xEE\xEA.wav"); // "звонок.wav"
    form->fileBrowser->enterFolder(startDir.path());
    const QStringList rows = listed(form->folderList);
    ASSERT_EQ(rows.last().trimmed(), QStringLiteral("папка"));

    emit form->folderList->itemActivated(form->folderList->item(int(rows.size()) - 1));
    EXPECT_EQ(messages.errors, QStringList{});
    EXPECT_EQ(form->fileBrowser->folder(), QDir(startDir.path()).absolutePath() + QStringLiteral("/папка"));
    EXPECT_EQ(listed(form->folderList).last().trimmed(), QStringLiteral("папка"));
    ASSERT_EQ(listed(form->fileList), QStringList{QStringLiteral("звонок.wav")});
    form->fileList->item(0)->setSelected(true);
    EXPECT_TRUE(fileExists(form->fileBrowser->fileName()));
}

TEST_F(FileBrowsing, TheFileNameIsTheSelectedEntrysFullPathOrNothing)
{
    touch("one.wav");
    form->fileBrowser->enterFolder(startDir.path());
    EXPECT_EQ(form->fileBrowser->fileName(), "");
    form->fileList->item(0)->setSelected(true);
    EXPECT_EQ(form->fileBrowser->fileName(), QDir(startDir.path()).absolutePath() + "/one.wav");
}

TEST_F(FileBrowsing, TheFolderListShowsParentsThenSubfoldersAndOpensOnActivation)
{
    QDir(startDir.path()).mkpath("inner/deeper");
    QDir(startDir.path()).mkpath(".secret");
    form->fileBrowser->enterFolder(startDir.path());
    const QStringList rows = listed(form->folderList);
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows.first(), "/");
    EXPECT_EQ(rows.last().trimmed(), "inner");
    EXPECT_FALSE(rows.join('|').contains(".secret"));

    QListWidgetItem *inner = form->folderList->item(int(rows.size()) - 1);
    emit form->folderList->itemActivated(inner);
    EXPECT_EQ(form->fileBrowser->folder(), QDir(startDir.path()).absolutePath() + "/inner");
    EXPECT_EQ(QDir::currentPath(), QDir(startDir.file("inner")).canonicalPath());
    EXPECT_EQ(listed(form->folderList).last().trimmed(), "deeper");
}

TEST_F(FileBrowsing, AFolderThatCannotBeEnteredShowsTheErrorBoxAndTheListsStay)
{
    touch("stay.wav");
    form->fileBrowser->enterFolder(startDir.path());
    auto *gone = new QListWidgetItem("  gone", form->folderList);
    gone->setData(Qt::UserRole, startDir.file("gone"));
    emit form->folderList->itemActivated(gone);
    EXPECT_EQ(messages.errors, QStringList{"File not found"});
    EXPECT_EQ(form->fileBrowser->folder(), QDir(startDir.path()).absolutePath());
    EXPECT_EQ(listed(form->fileList), QStringList{"stay.wav"});
}

TEST_F(FileBrowsing, VolumesStandForDrivesWithTheRootFirst)
{
    ASSERT_GE(form->driveBox->count(), 1);
    EXPECT_EQ(form->driveBox->itemText(0), "/");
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
    form->fileBrowser->enterFolder(startDir.path());
    ASSERT_FALSE(everyFileRowShows(fileIcon));
    EXPECT_EQ(form->fileList->item(0)->icon().actualSize(QSize(14, 14)), QSize(14, 14));

    form->show();
    EXPECT_TRUE(waitUntil([&] { return everyFileRowShows(fileIcon); }, 5s));
    form->fileBrowser->enterFolder(startDir.file("inner"));
    EXPECT_TRUE(everyFileRowShows(fileIcon));
}

} // namespace
