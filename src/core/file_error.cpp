#include "core/file_error.h"

#include <QCoreApplication>
#include <QFileDevice>

QString WriteFailureCause(const QFileDevice& file) {
    const QString reason = file.errorString();
    const bool known = file.error() != QFileDevice::NoError && !reason.isEmpty() &&
                       reason != QLatin1String("Unknown error") &&
                       reason != QCoreApplication::translate("QIODevice", "Unknown error");
    return known ? reason : QStringLiteral("disk dolu veya klasör yazılamaz olabilir");
}
