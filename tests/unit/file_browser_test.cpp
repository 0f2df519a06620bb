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
        for (int i = 0; i < form->FileListBox1->count(); ++i) {
            if (picture(form->FileListBox1->item(i)->icon()) != picture(icon))
                return false;
        }
        return form->FileListBox1->count() > 0;
    }
};

TEST_F(FileBrowsing, ListsWaveFilesOfAnyCaseSortedWithoutHiddenOnes)
{
    for (const char *name : {"b.wav", "A.WAV", "c.Wav", "notes.txt", ".hidden.wav", "wav"})
        touch(QString::fromLatin1(name));
    QDir().mkdir(startDir.file("folder.wav"));
    form->FileBrowser1->enterFolder(startDir.path());
    EXPECT_EQ(listed(form->FileListBox1), (QStringList{"A.WAV", "b.wav", "c.Wav"}));
}

TEST_F(FileBrowsing, NamesInWindows1251BytesAreListedAndFoundAgain)
{
    const QByteArray folder = QFile::encodeName(startDir.path()) + '/';
    const RawName bell(folder + "\xE7\xE2\xEE\xED\xEE\xEA.WAV"); // "звонок.WAV" in Windows-1251
    const RawName song(folder + "\xCF\xE5\xF1\xED\xFF.txt");
    touch(QStringLiteral("гимн.wav")); // in UTF-8
    form->FileBrowser1->enterFolder(startDir.path());
    ASSERT_EQ(listed(form->FileListBox1), (QStringList{QStringLiteral("гимн.wav"), QStringLiteral("звонок.WAV")}));

    for (int row = 0; row < 2; ++row) {
        form->FileListBox1->item(row)->setSelected(true);
        EXPECT_TRUE(fileExists(form->FileBrowser1->fileName())) << row;
    }
    EXPECT_TRUE(fileExists(startDir.file(QStringLiteral("зв*.WAV"))));
    EXPECT_FALSE(fileExists(startDir.file(QStringLiteral("звонок.wav"))));
}

TEST_F(FileBrowsing, AFolderNamedInWindows1251BytesIsListedEnteredAndItsFilesFound)
{
    const QByteArray folder = QFile::encodeName(startDir.path()) + "/\xEF\xE0\xEF\xEA\xE0"; // "папка"
    const RawName inner(folder, RawName::Folder);
    const RawName bell(folder + "/\xE7\xE2\xEE\xED\xEE\xEA.wav"); // "звонок.wav"
    form->FileBrowser1->enterFolder(startDir.path());
    const QStringList rows = listed(form->DirectoryListBox1);
    ASSERT_EQ(rows.last().trimmed(), QStringLiteral("папка"));

    emit form->DirectoryListBox1->itemActivated(form->DirectoryListBox1->item(int(rows.size()) - 1));
    EXPECT_EQ(messages.errors, QStringList{});
    EXPECT_EQ(form->FileBrowser1->folder(), QDir(startDir.path()).absolutePath() + QStringLiteral("/папка"));
    EXPECT_EQ(listed(form->DirectoryListBox1).last().trimmed(), QStringLiteral("папка"));
    ASSERT_EQ(listed(form->FileListBox1), QStringList{QStringLiteral("звонок.wav")});
    form->FileListBox1->item(0)->setSelected(true);
    EXPECT_TRUE(fileExists(form->FileBrowser1->fileName()));
}

TEST_F(FileBrowsing, TheFileNameIsTheSelectedEntrysFullPathOrNothing)
{
    touch("one.wav");
    form->FileBrowser1->enterFolder(startDir.path());
    EXPECT_EQ(form->FileBrowser1->fileName(), "");
    form->FileListBox1->item(0)->setSelected(true);
    EXPECT_EQ(form->FileBrowser1->fileName(), QDir(startDir.path()).absolutePath() + "/one.wav");
}

TEST_F(FileBrowsing, TheFolderListShowsParentsThenSubfoldersAndOpensOnActivation)
{
    QDir(startDir.path()).mkpath("inner/deeper");
    QDir(startDir.path()).mkpath(".secret");
    form->FileBrowser1->enterFolder(startDir.path());
    const QStringList rows = listed(form->DirectoryListBox1);
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows.first(), "/");
    EXPECT_EQ(rows.last().trimmed(), "inner");
    EXPECT_FALSE(rows.join('|').contains(".secret"));

    QListWidgetItem *inner = form->DirectoryListBox1->item(int(rows.size()) - 1);
    emit form->DirectoryListBox1->itemActivated(inner);
    EXPECT_EQ(form->FileBrowser1->folder(), QDir(startDir.path()).absolutePath() + "/inner");
    EXPECT_EQ(QDir::currentPath(), QDir(startDir.file("inner")).canonicalPath());
    EXPECT_EQ(listed(form->DirectoryListBox1).last().trimmed(), "deeper");
}

TEST_F(FileBrowsing, AFolderThatCannotBeEnteredShowsTheErrorBoxAndTheListsStay)
{
    touch("stay.wav");
    form->FileBrowser1->enterFolder(startDir.path());
    auto *gone = new QListWidgetItem("  gone", form->DirectoryListBox1);
    gone->setData(Qt::UserRole, startDir.file("gone"));
    emit form->DirectoryListBox1->itemActivated(gone);
    EXPECT_EQ(messages.errors, QStringList{"File not found"});
    EXPECT_EQ(form->FileBrowser1->folder(), QDir(startDir.path()).absolutePath());
    EXPECT_EQ(listed(form->FileListBox1), QStringList{"stay.wav"});
}

TEST_F(FileBrowsing, VolumesStandForDrivesWithTheRootFirst)
{
    ASSERT_GE(form->DriveComboBox1->count(), 1);
    EXPECT_EQ(form->DriveComboBox1->itemText(0), "/");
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
    form->FileBrowser1->enterFolder(startDir.path());
    ASSERT_FALSE(everyFileRowShows(fileIcon));
    EXPECT_EQ(form->FileListBox1->item(0)->icon().actualSize(QSize(14, 14)), QSize(14, 14));

    form->show();
    EXPECT_TRUE(waitUntil([&] { return everyFileRowShows(fileIcon); }, 5s));
    form->FileBrowser1->enterFolder(startDir.file("inner"));
    EXPECT_TRUE(everyFileRowShows(fileIcon));
}

} // namespace
