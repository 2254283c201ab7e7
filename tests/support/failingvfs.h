#pragma once
// The engine's file system layer, failing on demand: while a FailingFiles lives it is the
// engine's default layer and passes every call to the system's own, except that it reports
// the paths named read-only as not writable and, once the disk is "full", fails every
// write and every growth of a file as a full disk does (the system's error number ENOSPC).

#include <QString>

class FailingFiles {
public:
    FailingFiles();
    ~FailingFiles();
    FailingFiles(const FailingFiles&) = delete;
    FailingFiles& operator=(const FailingFiles&) = delete;

    void setDiskFull(bool full);
    void setReadOnly(const QString& path);
    // Writes refused since the disk became full.
    int refusedWrites() const;
};
