#pragma once

#include <QMetaType>
#include <QString>

// What the record services have to tell the operator, told to whoever shows it (the session):
// a line in the status bar, a notice box or an error box. The text is shown as it is.
struct RecordNotice {
    enum class Kind { Status, Message, Error };
    Kind kind = Kind::Status;
    QString text;

    static RecordNotice status(QString text) { return {Kind::Status, std::move(text)}; }
    static RecordNotice message(QString text) { return {Kind::Message, std::move(text)}; }
    static RecordNotice error(QString text) { return {Kind::Error, std::move(text)}; }
    bool operator==(const RecordNotice&) const = default;
};

Q_DECLARE_METATYPE(RecordNotice)
