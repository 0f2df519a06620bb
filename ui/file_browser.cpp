// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/file_browser.h"

#include "platform/disk_name.h"
#include "platform/handler_edge.h"
#include "platform/io_error.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QPixmap>
#include <QStorageInfo>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

constexpr int rowHeight = 16;
constexpr int indentPerLevel = 2;

QListWidgetItem *addRow(QListWidget *list, const QString &text, const QString &path)
{
    auto *item = new QListWidgetItem(text, list);
    item->setData(Qt::UserRole, path);
    item->setSizeHint(QSize(-1, rowHeight));
    return item;
}

// Keeps the icon's room in a row until the icon itself is known, so that the
// names do not move when it arrives.
QIcon blankIcon(const QSize &size)
{
    QPixmap blank(size);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Names as read from the disk, hidden ones left out, in the order a reader
// expects whatever their letter case.
QStringList visibleSorted(const QStringList &names)
{
    QStringList visible;
    for (const QString &name : names) {
        if (!name.startsWith(u'.'))
            visible << name;
    }
    std::sort(visible.begin(), visible.end(), [](const QString &a, const QString &b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return visible;
}

} // namespace

FileBrowser::FileBrowser(QComboBox *drives, QListWidget *folders, QListWidget *files, Messages &messages)
    : QObject(drives), m_drives(drives), m_folders(folders), m_files(files), m_messages(messages)
{
    m_files->setSelectionMode(QAbstractItemView::SingleSelection);
    m_files->setIconSize(QSize(rowHeight - 2, rowHeight - 2));
    // The style finds its file icon in the desktop's icon theme, a search
    // that cost the window's first appearance more than all the rest of the
    // file list: the rows wait for it until the list has been painted.
    m_fileIcon = blankIcon(m_files->iconSize());
    m_files->viewport()->installEventFilter(this);
    m_files->installEventFilter(this);
    m_folders->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_drives, &QComboBox::activated, this, [this](int index) {
        runHandler(m_messages, [&] { chooseDrive(index); });
    });
    connect(m_folders, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        const QString path = item->data(Qt::UserRole).toString();
        runHandler(m_messages, [&] { enterFolder(path); });
    });
}

bool FileBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_files && event->type() == QEvent::FocusIn) {
        selectCurrentFile();
    } else if (watched == m_files->viewport() && event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, &FileBrowser::showFileIcons);
    }
    return false;
}

// The list makes an entry current as it takes the focus, but selects none
// until a key moves or Space, and its menu and Ctrl+C act on the selected
// file only: what the keyboard points at is what they take.
void FileBrowser::selectCurrentFile()
{
    if (m_files->count() == 0 || !m_files->selectedItems().isEmpty())
        return;
    QListWidgetItem *current = m_files->currentItem() ? m_files->currentItem() : m_files->item(0);
    m_files->setCurrentItem(current, QItemSelectionModel::ClearAndSelect);
}

void FileBrowser::showFileIcons()
{
    m_fileIcon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    for (int row = 0; row < m_files->count(); ++row)
        m_files->item(row)->setIcon(m_fileIcon);
}

void FileBrowser::showWorkingDirectory()
{
    fillDrives();
    enterFolder(QDir::currentPath());
}

QString FileBrowser::fileName() const
{
    const QList<QListWidgetItem *> selected = m_files->selectedItems();
    return selected.isEmpty() ? QString() : joined(m_folder, selected.first()->text());
}

void FileBrowser::enterFolder(const QString &path)
{
    const QString target = QDir::cleanPath(QDir(path).absolutePath());
    if (::chdir(diskName(target).constData()) != 0)
        throw ioError(errno);
    m_folder = target;
    const int drive = driveIndexOf(target);
    if (drive >= 0) {
        m_folderOnDrive[m_drives->itemData(drive).toString()] = target;
        m_drives->setCurrentIndex(drive);
    }
    fillFolders();
    fillFiles();
}

void FileBrowser::chooseDrive(int index)
{
    const QString root = m_drives->itemData(index).toString();
    enterFolder(m_folderOnDrive.value(root, root));
}

void FileBrowser::fillDrives()
{
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    }
    if (!roots.contains(QStringLiteral("/")))
        roots << QStringLiteral("/");
    std::sort(roots.begin(), roots.end(), [](const QString &a, const QString &b) {
        if ((a == u"/") != (b == u"/"))
            return a == u"/";
        return a < b;
    });
    m_drives->clear();
    for (const QString &root : roots)
        m_drives->addItem(root, root);
}

int FileBrowser::driveIndexOf(const QString &path) const
{
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < m_drives->count(); ++i) {
        const QString root = m_drives->itemData(i).toString();
        const bool contains = root == u"/" || path == root || path.startsWith(root + u'/');
        if (contains && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

void FileBrowser::fillFolders()
{
    m_folders->clear();
    const QStringList parts = m_folder.split(u'/', Qt::SkipEmptyParts);
    QString path = QStringLiteral("/");
    QListWidgetItem *current = addRow(m_folders, path, path);
    for (qsizetype level = 0; level < parts.size(); ++level) {
        path = joined(path, parts[level]);
        current = addRow(m_folders, QString(int(level + 1) * indentPerLevel, u' ') + parts[level], path);
    }
    const QString childIndent(int(parts.size() + 1) * indentPerLevel, u' ');
    // Read from the bytes on disk, as the files are.
    for (const QString &child : visibleSorted(foldersIn(m_folder)))
        addRow(m_folders, childIndent + child, joined(m_folder, child));
    m_folders->setCurrentItem(current);
}

void FileBrowser::fillFiles()
{
    m_files->clear();
    // Read from the bytes on disk: a name in Windows-1251 is shown as such
    // instead of being left out.
    // A plain comparison: a wildcard match compiles a regular expression
    // for every name, and loads the library that does it, before the
    // window is first shown.
    QStringList waves;
    for (const QString &name : filesIn(m_folder)) {
        if (name.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive))
            waves << name;
    }
    for (const QString &name : visibleSorted(waves)) {
        auto *item = new QListWidgetItem(m_fileIcon, name, m_files);
        item->setSizeHint(QSize(-1, rowHeight));
    }
}
