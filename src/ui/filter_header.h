#pragma once

#include <QHeaderView>
#include <QVector>

class QLineEdit;

// A column header with the list's filter row under the captions: one edit per column that filters
// as the operator types, and a filter button in each caption that offers the column's values.
class FilterHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit FilterHeader(QWidget* parent = nullptr);

    // Creates one edit per column of the model; call after the model is set.
    void rebuildEditors();
    QLineEdit* editor(int section) const;
    void setFilterText(int section, const QString& text);

    QSize sizeHint() const override;

Q_SIGNALS:
    void filterEdited(int section, const QString& text);
    void filterButtonClicked(int section, const QPoint& globalPos);

protected:
    void updateGeometries() override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void placeEditors();
    int editorHeight() const;
    QRect buttonRect(const QRect& section) const;

    QVector<QLineEdit*> editors_;
};

inline const QString kFilterPrompt = QStringLiteral("Arama yapmak için buraya yazınız");
