#pragma once

#include "core/image_slots.h"

#include <QDialog>

class QComboBox;

// "Kimlik Seçimi": the operator names the document kind when the reading could not tell it. Teach mode
// shows it without the picture and lets the operator type a new name.
class DocumentTypeDialog : public QDialog {
    Q_OBJECT
public:
    enum class Use { Reading, Teaching };
    DocumentTypeDialog(const QStringList& names, const QImage& workingImage, QWidget* parent = nullptr,
                       Use use = Use::Reading);
    QString chosenText() const;

private:
    ImageSlots preview_;
    QComboBox* names_;
};
