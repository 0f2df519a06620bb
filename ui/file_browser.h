// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QListWidget>
#include <QMap>
#include <QObject>
#include <QString>

class QComboBox;
class Messages;

// The drive selector, folder list and file list working as one browser.
// Volumes stand for drives (the root first); every change of volume or folder
// makes that folder the working directory and refills the file list with its
// "*.wav" files (any letter case, sorted by name, hidden ones left out). As
// the file list takes the focus, its current file is selected.
class FileBrowser : public QObject {
    Q_OBJECT
public:
    FileBrowser(QComboBox *drives, QListWidget *folders, QListWidget *files, Messages &messages);

    // Shows the working directory, as the browser does when the window opens.
    void showWorkingDirectory();

    // The selected file's full path, or empty text with no selection.
    QString fileName() const;

    QString folder() const { return m_folder; }

    // Enters a folder; throws PlatformError when it cannot be entered, and
    // then the lists stay where they were.
    void enterFolder(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void selectCurrentFile();
    void showFileIcons();
    void chooseDrive(int index);
    void fillDrives();
    void fillFolders();
    void fillFiles();
    int driveIndexOf(const QString &path) const;

    QComboBox *m_drives;
    QListWidget *m_folders;
    QListWidget *m_files;
    Messages &m_messages;
    QString m_folder;
    // Blank until the list has first been painted.
    QIcon m_fileIcon;
    // Each volume remembers the folder last shown on it, as drives do.
    QMap<QString, QString> m_folderOnDrive;
};
