#pragma once

#include <QString>

// A small read-only file system mounted for a test, so that writes really
// fail even for root (which ignores permission bits). Needs the right to
// mount; available() says whether this machine granted it.
class ReadOnlyMount {
public:
    ReadOnlyMount();
    ~ReadOnlyMount();
    ReadOnlyMount(const ReadOnlyMount &) = delete;
    ReadOnlyMount &operator=(const ReadOnlyMount &) = delete;

    bool available() const { return m_mounted; }
    QString path() const { return m_path; }

private:
    QString m_path;
    bool m_mounted = false;
};
