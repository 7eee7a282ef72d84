#pragma once

#include "ocr/word.h"
#include "reading/card_templates.h"

#include <QString>
#include <functional>

class ReadingForm;

// Puts the page image into the view of the form's active side; on a front side it may clear the form
// first. The reading driver provides it.
using PlaceImageForSideFn = std::function<void()>;

// Reads the two sides of the Turkish identity card from a page's word list into the form.
class CardReader {
public:
    CardReader(ReadingForm& form, const CardTemplates& templates, PlaceImageForSideFn placeImageForSide,
               QString dateSeparator = QStringLiteral("."));

    // The operator may change the separator in the settings window while the program runs.
    void setDateSeparator(const QString& separator) { dateSeparator_ = separator; }

    void ReadCardFront(const Words& words);
    void ReadCardBack(const Words& words);

private:
    void clean(const QString& field, const std::function<QString(const QString&)>& rule);

    ReadingForm& form_;
    const CardTemplates& templates_;
    PlaceImageForSideFn placeImageForSide_;
    QString dateSeparator_;
};
