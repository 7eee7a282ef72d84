#pragma once

#include <QString>

struct ConnectionTrial {
    bool connected = false;
    // What the operator reads: the server and database reached, or why not (passwords masked).
    QString message;
};

// Opens the database a connection string names and closes it again, the server given connectSeconds to
// answer. A protected password is opened with keyFile. A file database is only opened, never created.
// Blocks: call it off the window's thread.
ConnectionTrial TryConnection(const QString& connectionString, const QString& programFolder,
                              int connectSeconds, const QString& keyFile);
