#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

enum class FormSide { Front, Back };

// The labelled edits of the main window as plain data: readers fill it, saving and transfers read
// it, the widgets are views of it. Every change of a text is announced, whoever makes it.
class ReadingForm : public QObject {
    Q_OBJECT
public:
    explicit ReadingForm(QObject* parent = nullptr);

    // Field names in the main window's creation order.
    const QStringList& names() const;
    bool has(const QString& name) const { return texts_.contains(name); }

    QString text(const QString& name) const;
    // Unknown names are ignored: definition files may name edits that do not exist.
    void setText(const QString& name, const QString& text);

    // Empties every edit except the hidden sink, which keeps its marker text.
    void clear();

    FormSide activeSide() const { return activeSide_; }
    void setActiveSide(FormSide side);

Q_SIGNALS:
    void textChanged(const QString& name, const QString& text);
    void activeSideChanged(FormSide side);

private:
    QHash<QString, QString> texts_;
    FormSide activeSide_ = FormSide::Front;
};

inline const QString kNullEditText = QStringLiteral("Silmeyin!");
