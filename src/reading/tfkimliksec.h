#pragma once

#include "form/image_slots.h"

#include <QDialog>

class QComboBox;

// "Kimlik Seçimi": the operator names the document kind when the reading could not tell it.
class TFKimlikSec : public QDialog {
    Q_OBJECT
public:
    TFKimlikSec(const QStringList& names, const QImage& workingImage, QWidget* parent = nullptr);
    QString chosenText() const;

private:
    ImageSlots preview_;
    QComboBox* names_;
};
