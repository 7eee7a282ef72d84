/*
 * A horizontal header that adds a row of filter line edits under the captions and a small arrow at
 * each section's right edge. Edits are created only in rebuildEditors, one per model column, and
 * are repositioned on section resize, move, count change and horizontal scroll. Typing emits
 * filterEdited(column, text). A left press on the arrow emits filterButtonClicked with a global
 * point instead of the header's own click handling.
 */
#include "ui/filter_header.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace {

constexpr int kButtonWidth = 14;

} // namespace

FilterHeader::FilterHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QHeaderView::sectionResized, this, &FilterHeader::placeEditors);
    connect(this, &QHeaderView::sectionMoved, this, &FilterHeader::placeEditors);
    connect(this, &QHeaderView::sectionCountChanged, this, &FilterHeader::placeEditors);
    // Scrolling moves sections without resizing them, so the edits also follow the scroll bar.
    // This happens only when the parent is a QTableView.
    if (auto* table = qobject_cast<QTableView*>(parent)) {
        connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, this, &FilterHeader::placeEditors);
    }
}

int FilterHeader::editorHeight() const {
    // Font height plus 8 px of padding; a 16 px font gives 24 px edits.
    return fontMetrics().height() + 8;
}

QSize FilterHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    size.setHeight(size.height() + editorHeight());
    return size;
}

void FilterHeader::rebuildEditors() {
    qDeleteAll(editors_);
    editors_.clear();
    const int sections = model() != nullptr ? model()->columnCount() : 0;
    for (int i = 0; i < sections; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Filter_") +
                            model()->headerData(i, Qt::Horizontal, Qt::UserRole).toString());
        edit->setPlaceholderText(kFilterPrompt);
        edit->setClearButtonEnabled(true);
        connect(edit, &QLineEdit::textChanged, this,
                [this, i](const QString& text) { Q_EMIT filterEdited(i, text); });
        editors_ << edit;
    }
    // Reserves the bottom margin and places the new edits.
    updateGeometries();
}

QLineEdit* FilterHeader::editor(int section) const {
    return section >= 0 && section < editors_.size() ? editors_[section] : nullptr;
}

void FilterHeader::setFilterText(int section, const QString& text) {
    if (QLineEdit* edit = editor(section)) {
        edit->setText(text);
        edit->setCursorPosition(0); // a narrow column shows the text's start, not its end
    }
}

void FilterHeader::updateGeometries() {
    // The captions keep the upper part; the filter edits live in the margin below them.
    setViewportMargins(0, 0, 0, editors_.isEmpty() ? 0 : editorHeight());
    QHeaderView::updateGeometries();
    placeEditors();
}

void FilterHeader::placeEditors() {
    const int h = editorHeight();
    for (int i = 0; i < editors_.size(); ++i) {
        QLineEdit* edit = editors_[i];
        if (isSectionHidden(i)) {
            edit->hide();
            continue;
        }
        // Edits fill the bottom h pixels of the header. Their x comes from
        // sectionViewportPosition, so they move with scrolled and reordered sections.
        edit->setGeometry(sectionViewportPosition(i), height() - h, sectionSize(i), h);
        edit->show();
    }
}

QRect FilterHeader::buttonRect(const QRect& section) const {
    // The button is the rightmost 14 px of the section, at the section's full height.
    return QRect(section.right() - kButtonWidth, section.top(), kButtonWidth, section.height());
}

void FilterHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    // Save and restore keep the base painting's pen and brush from carrying into the arrow.
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    const QRect button = buttonRect(rect);
    QPolygon arrow;
    const QPoint c = button.center();
    // A downward triangle 6 px wide and 4 px tall, centred in the button.
    arrow << QPoint(c.x() - 3, c.y() - 2) << QPoint(c.x() + 3, c.y() - 2) << QPoint(c.x(), c.y() + 2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::ButtonText));
    painter->drawPolygon(arrow);
    painter->restore();
}

void FilterHeader::mousePressEvent(QMouseEvent* event) {
    const int section = logicalIndexAt(event->position().toPoint());
    if (section >= 0 && event->button() == Qt::LeftButton) {
        // Rebuilds the section rect as paintSection receives it, so the hit area matches the drawn
        // arrow. A press there returns before the base handler, so it does not sort or select.
        const QRect rect(sectionViewportPosition(section), 0, sectionSize(section), viewport()->height());
        if (buttonRect(rect).contains(event->position().toPoint())) {
            Q_EMIT filterButtonClicked(section, event->globalPosition().toPoint());
            return;
        }
    }
    QHeaderView::mousePressEvent(event);
}
