#pragma once

#include "core/field_table.h"
#include "core/image_slots.h"
#include "core/reading_form.h"

#include <QHash>
#include <QWidget>

class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class QTextEdit;

// The image and edit area of the main window: the page control with the front and back pages,
// the debug page and the original-image page. Its edits are views of the reading form.
class FieldChecks;
class MrzCheckMarks;

class EditArea : public QWidget {
    Q_OBJECT
public:
    EditArea(ReadingForm& form, ImageSlots& slots, QWidget* parent = nullptr);

    QTabWidget* pages() const { return pages_; }
    QLineEdit* edit(const QString& name) const { return edits_.value(name); }
    // The edits with a field check colour themselves as their text changes.
    // The edits of checked fields show the field checks' marks and the zone reader's.
    void bindFieldChecks(FieldChecks& checks, const MrzCheckMarks& zoneMarks);
    QPlainTextEdit* wordListMemo() const { return memo1_; }
    QTextEdit* plainTextView() const { return plainText_; }
    QTableWidget* fieldMapList() const { return fieldMap_; }

    // Shows or hides a labelled edit together with its caption.
    void setFieldVisible(const QString& name, bool visible);
    void setDebugPageVisible(bool visible);
    void setOriginalPageVisible(bool visible);

    static constexpr int kFrontPage = 0;
    static constexpr int kBackPage = 1;
    static constexpr int kDebugPage = 2;
    static constexpr int kOriginalPage = 3;

private:
    QWidget* buildSidePage(FieldPage page, const QString& groupCaption, ImageSlot slot,
                           const QString& pathEdit);
    QWidget* buildDebugPage();
    QWidget* buildOriginalPage();
    QLineEdit* createEdit(const FieldInfo& info, QWidget* parent);
    void addEditRow(QGridLayout* grid, int row, const FieldInfo& info, QWidget* parent);

    ReadingForm& form_;
    ImageSlots& slots_;
    QTabWidget* pages_;
    QHash<QString, QLineEdit*> edits_;
    QPlainTextEdit* memo1_ = nullptr;
    QTextEdit* plainText_ = nullptr;
    QTableWidget* fieldMap_ = nullptr;
};
