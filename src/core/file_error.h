#pragma once

#include <QString>

class QFileDevice;

// Why a file could not be written, for the end of a message: the system's reason where the file has one,
// else the likely one. Qt answers "Unknown error" once a failed file has been closed or committed.
QString WriteFailureCause(const QFileDevice& file);
