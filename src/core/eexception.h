#pragma once

#include <QString>
#include <stdexcept>

// The program's own error: a Turkish text the operator must see. A command that cannot go on
// throws it; the top-level handler shows the text and the command ends.
class EException : public std::runtime_error {
public:
    explicit EException(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

[[noreturn]] inline void RaiseError(const QString& text) {
    throw EException(text);
}
