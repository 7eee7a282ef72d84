#pragma once

#include <QByteArray>
#include <QWidget>

class QSvgRenderer;

// One page of a bound registration card on screen, as white paper kept at its A4 shape.
class CardPageView : public QWidget {
    Q_OBJECT
public:
    explicit CardPageView(QWidget* parent = nullptr);
    ~CardPageView() override;

    void showCard(const QByteArray& boundCard);
    // The paper's rectangle in the widget.
    QRectF pageRect() const;
    QSize sizeHint() const override { return {420, 594}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QByteArray card_;
};
